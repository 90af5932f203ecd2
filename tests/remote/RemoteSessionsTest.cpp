// The pairing token, the sessions, the answers to requests and the socket's limits.
#include "remote/RemoteSessions.h"
#include "remote/RemoteHttp.h"
#include "remote/RemoteMessage.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace remote;

namespace {

// Covers the way a phone gets in and what it may send afterwards. A token is exchanged for a
// session cookie, the cookie together with the host opens the page, and the cookie, origin and
// host together open the socket; endAll undoes all of that at once. Messages from the page are
// then parsed into a kind with a command or number, and MessageGate limits their size and rate.
// The answers are plain function results, so no server or network is needed.
const QByteArray kHost = "192.168.1.5:8642";

// Gives sessions that know two hosts, one by address and one by name. Requests whose host is not
// among them are refused, so tests that expect success must start here.
RemoteSessions withHosts()
{
    RemoteSessions s;
    s.setHosts({QString::fromLatin1(kHost), QStringLiteral("localhost:8642")});
    return s;
}

QByteArray cookieOf(const HttpAnswer& a)
{
    // "fb_session=<id>; HttpOnly; ..." as the browser sends it back: "fb_session=<id>".
    return a.setCookie.left(a.setCookie.indexOf(';'));
}

} // namespace

TEST(RemoteToken, IsUrlSafeLongAndFreshEachTime)
{
    // A set keeps one copy of equal texts, so a size of 200 at the end means that no two were
    // alike.
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString t = randomText(kTokenBytes);
        // 16 bytes are 22 characters of base64 without padding: 128 bits.
        ASSERT_EQ(t.size(), 22);
        // These characters need no escaping in an address, which matters because the token travels
        // in a query or a path.
        for (const QChar c : t)
            ASSERT_TRUE(c.isLetterOrNumber() || c == u'-' || c == u'_') << qPrintable(t);
        seen.insert(t);
    }
    EXPECT_EQ(seen.size(), 200);
    // 43 characters of unpadded base64 hold 32 bytes: 256 bits / 6 = 42.7, rounded up.
    EXPECT_EQ(randomText(kSessionBytes).size(), 43);
}

TEST(RemoteSessions, CookieHasItsAttributes)
{
    EXPECT_EQ(RemoteSessions::cookieHeader(QStringLiteral("abc")),
        "fb_session=abc; HttpOnly; SameSite=Strict; Path=/");
    EXPECT_EQ(RemoteSessions::cookieValue("a=1; fb_session=xyz; b=2", kSessionCookie), QStringLiteral("xyz"));
    // The whole name must match; a longer name that merely begins with it is another cookie.
    EXPECT_EQ(RemoteSessions::cookieValue("fb_sessionx=1", kSessionCookie), QString());
    EXPECT_EQ(RemoteSessions::cookieValue("", kSessionCookie), QString());
}

TEST(RemoteSessions, TokenPairsPhonesUntilEveryoneIsDisconnected)
{
    RemoteSessions s = withHosts();
    const QString token = s.token();
    const QString first = s.pair(token);
    // Pairing does not use the token up, so a second phone can come in with it, and each gets a
    // session of its own.
    const QString second = s.pair(token);
    EXPECT_FALSE(first.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_EQ(s.sessionCount(), 2);
    EXPECT_TRUE(s.pair(QStringLiteral("wrong")).isEmpty());
    // An empty token has to fail too, since a request without one arrives like this.
    EXPECT_TRUE(s.pair(QString()).isEmpty());
    s.endAll();
    // The token changes along with the sessions. If it stayed, a phone that was just disconnected
    // could pair again with the old one.
    EXPECT_NE(s.token(), token);
    EXPECT_FALSE(s.valid(first));
    EXPECT_FALSE(s.valid(second));
    EXPECT_TRUE(s.pair(token).isEmpty());
    EXPECT_EQ(s.sessionCount(), 0);
}

TEST(RemoteSessions, SocketOriginMustBeThePagesOwn)
{
    const RemoteSessions s = withHosts();
    struct Case {
        const char* origin;
        QByteArray host;
        bool allowed;
    };
    // Scheme, name and port must all agree: port 8643 or https is refused even at the right
    // address, and so is an empty origin. The last row shows that origin and host agreeing with
    // each other is not enough, as the host must also be a known one.
    const Case cases[] = {
        {"http://192.168.1.5:8642", kHost, true},
        {"http://localhost:8642", "localhost:8642", true},
        {"http://evil.example", kHost, false},
        {"http://192.168.1.5:8643", kHost, false},
        {"https://192.168.1.5:8642", kHost, false},
        {"", kHost, false},
        // A name that resolves to us but is not one of our addresses (DNS rebinding).
        {"http://evil.example:8642", "evil.example:8642", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.originAllowed(QString::fromLatin1(c.origin), c.host), c.allowed)
            << c.origin << " " << c.host.constData();
}

TEST(RemoteHttp, AnswersEachRequest)
{
    RemoteSessions s = withHosts();
    const HttpAnswer paired = answer(s, "GET", QStringLiteral("/"), s.token(), {}, kHost);
    // Pairing answers with a redirect to the plain page, so the token does not stay in the address
    // the browser ends up at.
    ASSERT_EQ(paired.status, 303);
    EXPECT_EQ(paired.location, "/");
    EXPECT_TRUE(paired.setCookie.endsWith("; HttpOnly; SameSite=Strict; Path=/"));
    const QByteArray cookie = cookieOf(paired);
    // The token is accepted in the path as well as in the query.
    const HttpAnswer byPath = answer(s, "GET", QStringLiteral("/pair/") + s.token(), {}, {}, kHost);
    EXPECT_EQ(byPath.status, 303);

    struct Case {
        const char* what;
        QByteArray method;
        QString path;
        QString token;
        QByteArray cookie;
        QByteArray host;
        int status;
        const char* resource;
    };
    // Access is decided before the path is looked up: without a session an unknown path gives 403,
    // with one it gives 404. A path starting with /pair/ is judged by its token alone, so the
    // empty one is refused even with a good cookie. Rows with status 200 name one of three fixed
    // resources, so a request path is not turned into a file or resource name.
    const Case cases[] = {
        {"the page with the session", "GET", QStringLiteral("/"), {}, cookie, kHost, 200,
            ":/remote/index.html"},
        {"its script", "GET", QStringLiteral("/remote.js"), {}, cookie, kHost, 200, ":/remote/remote.js"},
        {"its style", "GET", QStringLiteral("/remote.css"), {}, cookie, kHost, 200, ":/remote/remote.css"},
        {"no token, no cookie", "GET", QStringLiteral("/"), {}, {}, kHost, 403, ""},
        {"a bad token", "GET", QStringLiteral("/"), QStringLiteral("AAAAAAAAAAAAAAAAAAAAAA"), {}, kHost, 403,
            ""},
        {"a bad pairing path", "GET", QStringLiteral("/pair/nope"), {}, {}, kHost, 403, ""},
        {"an empty pairing path", "GET", QStringLiteral("/pair/"), {}, cookie, kHost, 403, ""},
        {"a made-up cookie", "GET", QStringLiteral("/remote.js"), {}, "fb_session=forged", kHost, 403, ""},
        {"a foreign host", "GET", QStringLiteral("/"), {}, cookie, "evil.example:8642", 403, ""},
        {"no host", "GET", QStringLiteral("/"), {}, cookie, {}, 403, ""},
        {"not a GET", "OTHER", QStringLiteral("/"), {}, cookie, kHost, 403, ""},
        {"a file path", "GET", QStringLiteral("/../../etc/passwd"), {}, cookie, kHost, 404, ""},
        {"a resource path", "GET", QStringLiteral("/:/remote/index.html"), {}, cookie, kHost, 404, ""},
        {"without the session, a file path", "GET", QStringLiteral("/etc/passwd"), {}, {}, kHost, 403, ""},
    };
    for (const Case& c : cases) {
        const HttpAnswer a = answer(s, c.method, c.path, c.token, c.cookie, c.host);
        EXPECT_EQ(a.status, c.status) << c.what;
        // Refused requests are expected to name no resource.
        EXPECT_EQ(a.resource, QString::fromLatin1(c.resource)) << c.what;
        // None of these requests pairs a phone, so none may hand out a cookie, not even one that
        // arrives with a valid session.
        EXPECT_TRUE(a.setCookie.isEmpty()) << c.what;
    }
    // 切断: the cookie no longer opens the page.
    s.endAll();
    EXPECT_EQ(answer(s, "GET", QStringLiteral("/"), {}, cookie, kHost).status, 403);
}

TEST(RemoteHttp, ASocketNeedsASessionAndThePagesOrigin)
{
    RemoteSessions s = withHosts();
    // The cookie comes from a real pairing, so the one accepted row rests on a session that
    // exists.
    const QByteArray cookie = cookieOf(answer(s, "GET", QStringLiteral("/"), s.token(), {}, kHost));
    struct Case {
        const char* what;
        QByteArray cookie;
        QByteArray origin;
        QByteArray host;
        bool allowed;
    };
    // Each refused row spoils one part of the first: the cookie, the origin's port, the origin
    // itself, or the host. In the last row origin and host match, and the unknown host alone is
    // the reason.
    const Case cases[] = {
        {"the page's own socket", cookie, "http://192.168.1.5:8642", kHost, true},
        {"no cookie", {}, "http://192.168.1.5:8642", kHost, false},
        {"a made-up cookie", "fb_session=forged", "http://192.168.1.5:8642", kHost, false},
        {"another page", cookie, "http://192.168.1.5:9000", kHost, false},
        {"no origin", cookie, {}, kHost, false},
        {"a foreign host", cookie, "http://evil.example:8642", "evil.example:8642", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(socketAllowed(s, c.cookie, c.origin, c.host), c.allowed) << c.what;
    s.endAll();
    // The same arguments as in the accepted row, refused now because the session has ended.
    EXPECT_FALSE(socketAllowed(s, cookie, "http://192.168.1.5:8642", kHost)) << "after 切断";
}

TEST(RemoteHttp, HeadersKeepThePageToItself)
{
    const auto headers = securityHeaders(kHost);
    // A missing header comes back empty, so the comparisons below fail for it instead of passing
    // unnoticed.
    auto value = [&headers](const QByteArray& name) {
        for (const auto& [n, v] : headers)
            if (n == name) return v;
        return QByteArray();
    };
    // The socket's address is spelled out from the host passed in, so the policy follows the
    // address the page was opened at.
    EXPECT_EQ(
        value("Content-Security-Policy"), "default-src 'self'; connect-src 'self' ws://192.168.1.5:8642");
    EXPECT_EQ(value("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(value("Cache-Control"), "no-store");
}

TEST(RemoteMessage, ParsesWhatThePageSends)
{
    struct Case {
        QByteArray text;
        RemoteMessage::Kind kind;
        const char* command;
        int number;
    };
    using K = RemoteMessage::Kind;
    // Widths are clamped, not refused: 999999 becomes 2048 and 0 becomes 32. Routes are refused
    // when negative or fractional, and so is a message with two keys. An unknown message keeps its
    // raw text in command, with number left at 0.
    const Case cases[] = {
        {R"({"press":"key3"})", K::Press, "key3", 0},
        {R"({"press":"stopButton"})", K::Press, "stopButton", 0},
        {R"({"press":"format"})", K::Unknown, R"({"press":"format"})", 0},
        {R"({"route":2})", K::Route, "", 2},
        {R"({"route":-1})", K::Unknown, R"({"route":-1})", 0},
        {R"({"route":1.5})", K::Unknown, R"({"route":1.5})", 0},
        {R"({"width":780})", K::Width, "", 780},
        {R"({"width":999999})", K::Width, "", 2048},
        {R"({"width":0})", K::Width, "", 32},
        {R"({"press":"key3","route":1})", K::Unknown, R"({"press":"key3","route":1})", 0},
        {"not json", K::Unknown, "not json", 0},
        {"", K::Unknown, "", 0},
    };
    for (const Case& c : cases) {
        const RemoteMessage m = parseMessage(c.text);
        EXPECT_EQ(m.kind, c.kind) << c.text.constData();
        EXPECT_EQ(m.command, QString::fromLatin1(c.command)) << c.text.constData();
        EXPECT_EQ(m.number, c.number) << c.text.constData();
    }
}

TEST(MessageGate, RefusesLargeAndFastMessages)
{
    // The gate reads its clock through this variable, so the test moves time by assignment and
    // does not have to sleep. It starts at 5000, which is when the first message is accepted.
    qint64 now = 5000;
    MessageGate gate([&now] { return now; });
    using V = MessageGate::Verdict;
    // Size: the limit, and one byte more.
    EXPECT_EQ(gate.admit(kMaxMessageBytes + 1), V::TooLarge);
    EXPECT_EQ(gate.admit(kMaxMessageBytes), V::Accept);
    // Rate: kMaxPerSecond within one second (the one above counted), the next refused.
    for (int i = 1; i < kMaxPerSecond; ++i) {
        // Steps of 10 ms keep the whole burst within one second as long as kMaxPerSecond is below
        // 100. The oversized message must not have used up a place, or the last turn would be
        // refused.
        now += 10;
        ASSERT_EQ(gate.admit(10), V::Accept) << i;
    }
    now += 10;
    EXPECT_EQ(gate.admit(10), V::TooFast);
    // A refused message does not count: once the first is a second old, one more fits.
    now = 5000 + 999;
    // At 5999 the first message is 999 ms old and still counts, so the window is full.
    EXPECT_EQ(gate.admit(10), V::TooFast);
    now = 5000 + 1000;
    // At 6000 the first message, accepted at 5000, drops out and frees one place.
    EXPECT_EQ(gate.admit(10), V::Accept);
    // The message just accepted took that place, and the next oldest, from 5010, still counts.
    EXPECT_EQ(gate.admit(10), V::TooFast);
}
