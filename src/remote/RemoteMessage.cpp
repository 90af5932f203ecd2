/*
 * Turns a phone's JSON text into a checked RemoteMessage and limits the size and rate of messages.
 * RemoteServer asks admit() first and parses what it accepts.
 */
#include "remote/RemoteMessage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace remote {

const QStringList& commandNames()
{
    static const QStringList names {QStringLiteral("key0"), QStringLiteral("key1"), QStringLiteral("key2"),
        QStringLiteral("key3"), QStringLiteral("key4"), QStringLiteral("key5"), QStringLiteral("key6"),
        QStringLiteral("key7"), QStringLiteral("key8"), QStringLiteral("key9"), QStringLiteral("keyRoute"),
        QStringLiteral("keySection"), QStringLiteral("reset"), QStringLiteral("back"),
        QStringLiteral("forward"), QStringLiteral("announceBack"), QStringLiteral("announceNext"),
        QStringLiteral("announceStop"), QStringLiteral("clear"), QStringLiteral("backlight0"),
        QStringLiteral("backlight1"), QStringLiteral("backlight2"), QStringLiteral("lateNight"),
        QStringLiteral("stopButton")};
    return names;
}

RemoteMessage parseMessage(const QByteArray& text)
{
    RemoteMessage m;
    // Broken JSON or an array gives an empty object, which fits no branch and stays Unknown.
    const QJsonObject o = QJsonDocument::fromJson(text).object();
    if (o.size() == 1 && o.value(QLatin1String("press")).isString()) {
        m.command = o.value(QLatin1String("press")).toString();
        if (commandNames().contains(m.command)) m.kind = RemoteMessage::Kind::Press;
    } else if (o.size() == 1 && o.value(QLatin1String("route")).isDouble()) {
        const double index = o.value(QLatin1String("route")).toDouble();
        // The range is tested before the cast because converting a double that int cannot hold is
        // undefined; 2.5 fails the last test, as 2.5 is not 2.
        if (index >= 0 && index < 100000 && index == static_cast<int>(index)) {
            m.kind = RemoteMessage::Kind::Route;
            m.number = static_cast<int>(index);
        }
    } else if (o.size() == 1 && o.value(QLatin1String("width")).isDouble()) {
        m.kind = RemoteMessage::Kind::Width;
        // Clamped before the cast for the same reason: 10 becomes 32 and 5000 becomes 2048.
        m.number = static_cast<int>(std::clamp(o.value(QLatin1String("width")).toDouble(), 32.0, 2048.0));
    }
    if (m.kind == RemoteMessage::Kind::Unknown) m.command = QString::fromUtf8(text.left(40));
    return m;
}

MessageGate::MessageGate(Clock clock)
    : m_clock(std::move(clock))
{
}

MessageGate::Verdict MessageGate::admit(qint64 bytes)
{
    if (bytes > kMaxMessageBytes) return Verdict::TooLarge;
    const qint64 now = m_clock();
    // Full, and the oldest of the last kMaxPerSecond is less than a second old: too fast.
    if (m_count == kMaxPerSecond && now - m_times.at(static_cast<size_t>(m_next)) < 1000)
        return Verdict::TooFast;
    // Once the ring is full, m_next is both the oldest time and the slot to overwrite. Refused
    // messages are not stored, so they do not lengthen the wait: after 30 accepted from 0 to 290
    // ms, one at 900 is refused and one at 1000 passes.
    m_times.at(static_cast<size_t>(m_next)) = now;
    m_next = (m_next + 1) % kMaxPerSecond;
    m_count = std::min(m_count + 1, kMaxPerSecond);
    return Verdict::Accept;
}

} // namespace remote
