#pragma once
// What a phone's page sends over its socket: a button pressed, a route picked from the list, the
// width its picture of the board is drawn at. Text messages of a few bytes (JSON); a message
// larger than kMaxMessageBytes closes the socket, more than kMaxPerSecond in a second are dropped.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <functional>

namespace remote {

inline constexpr int kMaxMessageBytes = 512;
inline constexpr int kMaxPerSecond = 30;

// The page's buttons, by the names press() takes.
const QStringList& commandNames();

struct RemoteMessage {
    enum class Kind { Press, Route, Width, Unknown };
    Kind kind = Kind::Unknown;
    // Press: the command (one of commandNames()); Unknown: what was sent, cut short.
    QString command;
    // Route: the index in the route list; Width: the picture's width in device pixels (held to
    // 32 .. 2048).
    int number = 0;
};

// {"press":"key3"}, {"route":2}, {"width":780}; anything else is Unknown.
RemoteMessage parseMessage(const QByteArray& text);

// The limits on one socket's messages, over a clock in milliseconds (monotonic).
class MessageGate {
public:
    enum class Verdict { Accept, TooLarge, TooFast };
    using Clock = std::function<qint64()>;
    explicit MessageGate(Clock clock);
    Verdict admit(qint64 bytes);

private:
    Clock m_clock;
    // The times of the last kMaxPerSecond messages accepted, oldest at m_next.
    std::array<qint64, kMaxPerSecond> m_times {};
    int m_next = 0;
    int m_count = 0;
};

} // namespace remote
