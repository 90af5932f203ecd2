/*
 * Decides the answer to a request without touching a socket or a file. answer() starts from a 403
 * and leaves early unless the method, the host and then the token or cookie pass. A good token
 * gives a 303 with a session cookie, and the browser returns to "/" with it to get the page.
 */
#include "remote/RemoteHttp.h"

namespace remote {

namespace {

struct PageFile {
    const char* path;
    const char* resource;
    const char* type;
};

constexpr PageFile kPageFiles[] = {
    {"/", ":/remote/index.html", "text/html; charset=utf-8"},
    {"/remote.css", ":/remote/remote.css", "text/css; charset=utf-8"},
    {"/remote.js", ":/remote/remote.js", "text/javascript; charset=utf-8"},
};

const QString kPairPrefix = QStringLiteral("/pair/");

} // namespace

HttpAnswer answer(RemoteSessions& sessions, const QByteArray& method, const QString& path,
    const QString& token, const QByteArray& cookieHeader, const QByteArray& host)
{
    HttpAnswer a;
    if (method != "GET" || !sessions.hostAllowed(host)) return a;
    // The address of the QR code: the token for a session, then the page without it.
    QString shown = token;
    // A t= item counts on "/" alone; on /remote.css it is dropped and the cookie decides.
    if (path.startsWith(kPairPrefix))
        shown = path.mid(kPairPrefix.size());
    else if (path != QLatin1String("/"))
        shown.clear();
    // "/pair/" with nothing after it also goes to pair(), not on to the page files.
    if (!shown.isEmpty() || path.startsWith(kPairPrefix)) {
        const QString session = sessions.pair(shown);
        if (session.isEmpty()) return a;
        a.status = 303;
        a.location = "/";
        a.setCookie = RemoteSessions::cookieHeader(session);
        return a;
    }
    if (!sessions.validCookie(cookieHeader)) return a;
    for (const PageFile& f : kPageFiles) {
        if (path == QLatin1String(f.path)) {
            a.status = 200;
            a.resource = QString::fromLatin1(f.resource);
            a.contentType = f.type;
            return a;
        }
    }
    // Reached with a live session; without one an unknown path gets 403 like the rest.
    a.status = 404;
    return a;
}

bool socketAllowed(const RemoteSessions& sessions, const QByteArray& cookieHeader, const QByteArray& origin,
    const QByteArray& host)
{
    return sessions.validCookie(cookieHeader) && sessions.originAllowed(QString::fromLatin1(origin), host);
}

QList<QPair<QByteArray, QByteArray>> securityHeaders(const QByteArray& host)
{
    return {
        {"Content-Security-Policy", "default-src 'self'; connect-src 'self' ws://" + host},
        {"X-Content-Type-Options", "nosniff"},
        {"Cache-Control", "no-store"},
        {"Referrer-Policy", "no-referrer"},
    };
}

} // namespace remote
