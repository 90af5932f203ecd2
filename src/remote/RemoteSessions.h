#pragma once
// Who may drive the console from a phone. The address and its QR code carry a pairing token; a
// request that shows it gets a session (a cookie) and the token stays valid for more phones until
// 切断 or the server stops. Every other request and socket needs a live session and a Host (and,
// for a socket, an Origin) that is one of the server's own addresses.

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

namespace remote {

// The cookie that carries the session.
inline constexpr const char* kSessionCookie = "fb_session";
// Random bytes in a pairing token and in a session id (128 and 256 bits).
inline constexpr int kTokenBytes = 16;
inline constexpr int kSessionBytes = 32;

// count random bytes from the system's generator (QRandomGenerator::system()), in URL-safe
// base64 without padding.
QString randomText(int count);

class RemoteSessions {
public:
    RemoteSessions();

    // The token the address carries now.
    const QString& token() const { return m_token; }
    // A new session for a request that showed token, or an empty text when it is not the current one.
    QString pair(const QString& token);
    bool valid(const QString& session) const;
    // The session a request's Cookie header names, when it is live.
    bool validCookie(const QByteArray& cookieHeader) const;
    // 切断: every session ended and a new token.
    void endAll();
    int sessionCount() const { return static_cast<int>(m_sessions.size()); }

    // The hosts ("192.168.1.5:8642", "localhost:8642") a request may name in its Host header.
    void setHosts(const QStringList& hosts) { m_hosts = hosts; }
    bool hostAllowed(const QByteArray& host) const;
    // A socket's Origin is the page's own: http:// and the Host the socket was opened on, one
    // of the server's.
    bool originAllowed(const QString& origin, const QByteArray& host) const;

    // The Set-Cookie value for session.
    static QByteArray cookieHeader(const QString& session);
    // The value of cookie name in a Cookie header, or an empty text.
    static QString cookieValue(const QByteArray& cookieHeader, const char* name);

private:
    QString m_token;
    QSet<QString> m_sessions;
    QStringList m_hosts;
};

} // namespace remote
