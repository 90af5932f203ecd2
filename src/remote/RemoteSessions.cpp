/*
 * Holds the pairing token, the live session ids and the accepted hosts, all as plain members. A
 * matching token shown to pair() is exchanged for a random session id, cookieHeader() turns that
 * id into a cookie, and validCookie() finds it again in later requests. The host and origin checks
 * compare against the list given to setHosts(), so they refuse everything until it is filled.
 */
#include "remote/RemoteSessions.h"

#include <QRandomGenerator>
#include <vector>

namespace remote {

QString randomText(int count)
{
    // Rounded up to whole 32-bit words so the buffer holds at least count bytes: 16 bytes take 4
    // words, 17 would take 5.
    std::vector<quint32> words(static_cast<size_t>((count + 3) / 4));
    QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
    const QByteArray bytes(reinterpret_cast<const char*>(words.data()), count);
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

RemoteSessions::RemoteSessions()
    : m_token(randomText(kTokenBytes))
{
}

QString RemoteSessions::pair(const QString& token)
{
    if (token.isEmpty() || token != m_token) return {};
    QString session = randomText(kSessionBytes);
    m_sessions.insert(session);
    return session;
}

bool RemoteSessions::valid(const QString& session) const
{
    return !session.isEmpty() && m_sessions.contains(session);
}

bool RemoteSessions::validCookie(const QByteArray& cookieHeader) const
{
    return valid(cookieValue(cookieHeader, kSessionCookie));
}

void RemoteSessions::endAll()
{
    // Both steps belong together: with the old token kept, a phone that still has the old address
    // could pair again at once.
    m_sessions.clear();
    m_token = randomText(kTokenBytes);
}

bool RemoteSessions::hostAllowed(const QByteArray& host) const
{
    return !host.isEmpty() && m_hosts.contains(QString::fromLatin1(host));
}

bool RemoteSessions::originAllowed(const QString& origin, const QByteArray& host) const
{
    return hostAllowed(host) && origin == QStringLiteral("http://") + QString::fromLatin1(host);
}

QByteArray RemoteSessions::cookieHeader(const QString& session)
{
    return QByteArray(kSessionCookie) + '=' + session.toLatin1() + "; HttpOnly; SameSite=Strict; Path=/";
}

QString RemoteSessions::cookieValue(const QByteArray& cookieHeader, const char* name)
{
    const QByteArray wanted(name);
    for (const QByteArray& part : cookieHeader.split(';')) {
        const QByteArray pair = part.trimmed();
        const qsizetype eq = pair.indexOf('=');
        // The first '=' splits the pair, so a value may contain more of them; a part without a
        // name or without '=' is passed over.
        if (eq > 0 && pair.left(eq) == wanted) return QString::fromLatin1(pair.mid(eq + 1));
    }
    return {};
}

} // namespace remote
