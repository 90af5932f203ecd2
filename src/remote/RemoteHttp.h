#pragma once
// The answer to each request of a phone's browser, decided without the network: the pairing
// (token for a cookie, then to the page), 403 for everything without a live session or on a
// foreign Host, and the page's own files from a fixed map (no path from a request ever reaches
// the file system). The module writes the answer with the headers of securityHeaders().

#include "remote/RemoteSessions.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace remote {

struct HttpAnswer {
    int status = 403;
    // The page's file (a resource path) and its type, for 200.
    QString resource;
    QByteArray contentType;
    // For 303: where to, and the new session's cookie.
    QByteArray location;
    QByteArray setCookie;
};

// path: the request's path; token: its t= query item (empty when none).
HttpAnswer answer(RemoteSessions& sessions, const QByteArray& method, const QString& path,
    const QString& token, const QByteArray& cookieHeader, const QByteArray& host);

// Whether a socket's upgrade request may become the page's socket: a live session in its cookie,
// one of the server's hosts and the page's own Origin. Refused upgrades get 403 and no socket.
bool socketAllowed(const RemoteSessions& sessions, const QByteArray& cookieHeader, const QByteArray& origin,
    const QByteArray& host);

// Every answer's headers: the page may load only its own files and open a socket only to host.
QList<QPair<QByteArray, QByteArray>> securityHeaders(const QByteArray& host);

} // namespace remote
