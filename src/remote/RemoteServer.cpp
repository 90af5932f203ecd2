/*
 * Serves the phone page over HTTP, keeps a WebSocket for each phone and sends it the board as JPEG
 * pictures. start() opens the port and tells the sessions which hosts to accept; requests go to
 * respond(), and permitted upgrades to acceptSocket(), whose phones send their messages through
 * onMessage() to the ports. While phones are connected, an application-wide event filter marks
 * pictures as owed when the board paints, and boardChanged() starts the timer that runs
 * sendPictures(). stop() takes all of it down and also runs at the start of start() and in the
 * destructor.
 */
#include "remote/RemoteServer.h"

#include "remote/RemoteHttp.h"
#include "remote/RemoteMessage.h"

#include <QAbstractHttpServer>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWidget>

namespace remote {

namespace {

// Qt's HTTP server with every request answered by one function, except a socket's upgrade
// request that the other lets through: that one becomes a socket (Qt 6.4 asks handleRequest).
class HttpServer final : public QAbstractHttpServer {
public:
    using Handler = std::function<void(const QHttpServerRequest&, QHttpServerResponder&)>;
    using SocketCheck = std::function<bool(const QHttpServerRequest&)>;
    HttpServer(Handler handler, SocketCheck socketAllowed)
        : m_handler(std::move(handler))
        , m_socketAllowed(std::move(socketAllowed))
    {
    }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        // Qt 6.4 asks here whether a socket's upgrade request may go on (true: it becomes a
        // socket; false: missingHandler answers it). Nothing is written for it here.
        if (request.value("Upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
            return m_socketAllowed(request);
        QHttpServerResponder responder = makeResponder(request, socket);
        m_handler(request, responder);
        return true;
    }
    // handleRequest() returns false just for a refused upgrade, so that is what arrives here; the
    // handler sees the Upgrade header again and writes the 403.
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        QHttpServerResponder responder = makeResponder(request, socket);
        m_handler(request, responder);
    }

private:
    Handler m_handler;
    SocketCheck m_socketAllowed;
};

// A picture above this many bytes still on its way to a phone: the next one waits for it.
constexpr qint64 kBacklogBytes = 1 << 20;
// How long a phone is given to answer the close before its connection is cut.
constexpr int kCloseGraceMs = 3000;

// answer() accepts "GET" alone, so both other names lead to a 403.
QByteArray methodName(const QHttpServerRequest& request)
{
    switch (request.method()) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    default:
        return "OTHER";
    }
}

} // namespace

// State of one connected phone. width stays 0 until the page reports it, and no picture is drawn
// for it before that. pictureOwed stays set while a phone is skipped, so the picture is sent
// later. The signal handlers hold a raw pointer to the Phone, so it lives on the heap and keeps
// its address when m_phones grows.
struct RemoteServer::Phone {
    std::unique_ptr<QWebSocket> socket;
    MessageGate gate;
    int width = 0;
    bool pictureOwed = false;
};

RemoteServer::RemoteServer(IRemotePorts& ports, QObject* parent)
    : QObject(parent)
    , m_ports(ports)
{
    m_clock.start();
    // Single shot, so one start gives one round of pictures, and boardChanged() can tell by
    // isActive() whether a round is already due.
    m_pictureTimer.setSingleShot(true);
    connect(&m_pictureTimer, &QTimer::timeout, this, &RemoteServer::sendPictures);
}

RemoteServer::~RemoteServer()
{
    stop();
}

QList<NetworkAddress> RemoteServer::networkAddresses()
{
    QList<NetworkAddress> found;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        // Loopback is left out here because start() adds it itself where the server listens on it.
        if (!(i.flags() & QNetworkInterface::IsUp) || (i.flags() & QNetworkInterface::IsLoopBack)) continue;
        const bool physical = i.type() == QNetworkInterface::Ethernet || i.type() == QNetworkInterface::Wifi;
        for (const QNetworkAddressEntry& e : i.addressEntries())
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol)
                found.push_back({e.ip().toString(), i.humanReadableName(), physical});
    }
    return orderedForPhones(found);
}

bool RemoteServer::start(Reach reach, const QString& ip, QString* error)
{
    // Releases the port of an earlier run, so the default port can be taken again, and closes that
    // run's phones.
    stop();
    auto http
        = std::make_unique<HttpServer>([this](const QHttpServerRequest& request,
                                           QHttpServerResponder& responder) { respond(request, responder); },
            [this](const QHttpServerRequest& request) {
                return socketAllowed(
                    m_sessions, request.value("Cookie"), request.value("Origin"), request.value("Host"));
            });
    QHostAddress at(QHostAddress::LocalHost);
    if (reach == Reach::EveryInterface) at = QHostAddress(QHostAddress::AnyIPv4);
    if (reach == Reach::OneAddress) at = QHostAddress(ip);
    quint16 port = http->listen(at, kDefaultPort);
    // Port 0 lets the system choose a free port when the default one cannot be had.
    if (port == 0) port = http->listen(at, 0);
    if (port == 0) {
        if (error) *error = QStringLiteral("待ち受けるポートを開けません。");
        return false;
    }
    connect(http.get(), &QAbstractHttpServer::newWebSocketConnection, this, &RemoteServer::acceptSocket);
    // Stored once listening has succeeded; after a failure m_http stays null and address() is
    // empty.
    m_http = std::move(http);
    m_port = port;
    // The hosts a request may name: the addresses it listens on.
    QStringList ips;
    if (reach == Reach::EveryInterface)
        for (const NetworkAddress& a : networkAddresses())
            ips << a.ip;
    if (reach == Reach::OneAddress) ips << at.toString();
    if (reach != Reach::OneAddress) ips << QHostAddress(QHostAddress::LocalHost).toString();
    QStringList hosts;
    for (const QString& a : ips)
        hosts << QStringLiteral("%1:%2").arg(a).arg(port);
    if (reach != Reach::OneAddress) hosts << QStringLiteral("localhost:%1").arg(port);
    m_sessions.setHosts(hosts);
    m_shownHost = hosts.first();
    m_sessions.endAll();
    // Emitted last, so a receiver that reads address() finds the host, port and sessions already
    // set.
    emit addressChanged();
    return true;
}

void RemoteServer::stop()
{
    closeAll();
    m_sessions.endAll();
    // Without a running server the address has not changed, so a repeated stop emits no
    // addressChanged.
    if (!m_http) return;
    m_http.reset();
    m_port = 0;
    emit addressChanged();
}

QString RemoteServer::address() const
{
    if (!m_http) return {};
    return QStringLiteral("http://%1/?t=%2").arg(m_shownHost, m_sessions.token());
}

void RemoteServer::endSessions()
{
    closeAll();
    m_sessions.endAll();
    emit addressChanged();
}

void RemoteServer::respond(const QHttpServerRequest& request, QHttpServerResponder& responder)
{
    const QByteArray host = request.value("Host");
    // Permitted upgrades become sockets and do not come here, so an upgrade seen now is a refused
    // one. It gets a default HttpAnswer, whose status is 403, and its token is not looked at.
    const bool upgrade = request.value("Upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
    if (upgrade)
        qWarning("remote: a socket without a session or from another page (%s) is refused",
            request.value("Origin").constData());
    // A refused socket's upgrade gets 403 whatever it asks for.
    const HttpAnswer a = upgrade
        ? HttpAnswer()
        : answer(m_sessions, methodName(request), request.url().path(),
            QUrlQuery(request.url()).queryItemValue(QStringLiteral("t")), request.value("Cookie"), host);
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(a.status));
    for (const auto& [name, value] : securityHeaders(host))
        responder.writeHeader(name, value);
    QByteArray body;
    QByteArray type = "text/plain; charset=utf-8";
    if (a.status == 200) {
        QFile file(a.resource);
        if (file.open(QIODevice::ReadOnly)) body = file.readAll();
        type = a.contentType;
    } else if (a.status == 303) {
        responder.writeHeader("Location", a.location);
        responder.writeHeader("Set-Cookie", a.setCookie);
    } else {
        body = a.status == 404 ? QByteArray("見つかりません\n") : QByteArray("使えません\n");
    }
    responder.writeHeader("Content-Type", type);
    responder.writeHeader("Content-Length", QByteArray::number(body.size()));
    responder.writeBody(body);
}

void RemoteServer::acceptSocket()
{
    // One signal may stand for several waiting sockets, hence the loop. m_http is tested on each
    // round because receivers of the phone count run inside it and could stop the server.
    while (m_http && m_http->hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = m_http->nextPendingWebSocketConnection();
        if (!socket) continue;
        // Its upgrade request was checked (respond); what the socket itself says is checked again.
        const QByteArray host = socket->request().rawHeader("Host");
        if (!m_sessions.originAllowed(
                socket->origin(), host.isEmpty() ? socket->request().url().authority().toLatin1() : host)) {
            qWarning("remote: a socket from another page (%s) is closed", qUtf8Printable(socket->origin()));
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
            // Left in the unique_ptr, the socket would be deleted at continue, before the close
            // had gone out; released, it deletes itself once disconnected.
            QWebSocket* closing = socket.release();
            connect(closing, &QWebSocket::disconnected, closing, &QObject::deleteLater);
            continue;
        }
        socket->setMaxAllowedIncomingMessageSize(kMaxMessageBytes);
        socket->setMaxAllowedIncomingFrameSize(kMaxMessageBytes);
        auto phone = std::make_unique<Phone>(
            Phone {std::move(socket), MessageGate([this] { return m_clock.elapsed(); })});
        Phone* p = phone.get();
        QWebSocket* s = p->socket.get();
        connect(s, &QWebSocket::textMessageReceived, this,
            [this, p](const QString& text) { onMessage(*p, text); });
        connect(s, &QWebSocket::binaryMessageReceived, this,
            [s] { s->close(QWebSocketProtocol::CloseCodeDatatypeNotSupported); });
        connect(s, &QWebSocket::disconnected, this, [this, s] { dropPhone(s); });
        // Wakes a phone that sendPictures() skipped: when less than 1 MiB (1 << 20 bytes) is left
        // to send, the owed picture is scheduled. Without this it would wait for the next paint of
        // the board.
        connect(s, &QWebSocket::bytesWritten, this, [this, p] {
            if (p->pictureOwed && p->socket->bytesToWrite() < kBacklogBytes) boardChanged();
        });
        m_phones.push_back(std::move(phone));
        sendRoutes(*p);
        // Does nothing from the second phone on, as the filter is then already installed.
        watchBoard(true);
        m_ports.phonesConnected(phoneCount());
        emit phonesChanged(phoneCount());
    }
}

void RemoteServer::onMessage(Phone& phone, const QString& text)
{
    // The limit counts UTF-8 bytes, not characters: one kanji such as 駅 counts as 3.
    const QByteArray bytes = text.toUtf8();
    switch (phone.gate.admit(bytes.size())) {
    case MessageGate::Verdict::TooLarge:
        phone.socket->close(QWebSocketProtocol::CloseCodeTooMuchData);
        return;
    // Dropped without a "done" answer, and the socket stays open.
    case MessageGate::Verdict::TooFast:
        return;
    case MessageGate::Verdict::Accept:
        break;
    }
    const RemoteMessage m = parseMessage(bytes);
    switch (m.kind) {
    case RemoteMessage::Kind::Press: {
        bool taken = true;
        // The stop button belongs to the passengers, not the console, so it has its own port and
        // counts as taken.
        if (m.command == QLatin1String("stopButton"))
            m_ports.pressStopButton();
        else
            taken = m_ports.press(m.command);
        sendDone(phone, m.command, taken);
        break;
    }
    case RemoteMessage::Kind::Route:
        sendDone(phone, QStringLiteral("route"), m_ports.pickRoute(m.number));
        break;
    case RemoteMessage::Kind::Width:
        phone.width = m.number;
        // A new width owes a picture even if the board has not changed; this is how a newly
        // connected phone gets its first one.
        phone.pictureOwed = true;
        boardChanged();
        break;
    case RemoteMessage::Kind::Unknown:
        // exchange() returns the old flag while setting it, so a page that keeps sending such
        // messages fills no log.
        if (!std::exchange(m_unknownLogged, true))
            qWarning(
                "remote: a phone sent what the page never sends (%s); ignored", qUtf8Printable(m.command));
        break;
    }
}

// Said after each press once the console has acted on it (the board already changed, its
// picture follows), or refused it: the page shows a refusal and times its presses by it.
void RemoteServer::sendDone(Phone& phone, const QString& what, bool taken)
{
    phone.socket->sendTextMessage(QString::fromUtf8(QJsonDocument(
        QJsonObject {{QStringLiteral("done"), what},
            {QStringLiteral("taken"), taken}}).toJson(QJsonDocument::Compact)));
}

// Sent when a phone is accepted; the index in a later route message counts in this list.
void RemoteServer::sendRoutes(Phone& phone)
{
    QJsonArray list;
    for (const QString& r : m_ports.routes())
        list.append(r);
    phone.socket->sendTextMessage(QString::fromUtf8(
        QJsonDocument(QJsonObject {{QStringLiteral("routes"), list}}).toJson(QJsonDocument::Compact)));
}

void RemoteServer::dropPhone(QWebSocket* socket)
{
    const auto it = std::find_if(
        m_phones.begin(), m_phones.end(), [socket](const auto& p) { return p->socket.get() == socket; });
    if (it == m_phones.end()) return;
    // The socket is deleted once its signal has returned.
    (*it)->socket.release()->deleteLater();
    // Erased before the count is reported, so when one of two phones leaves, the receivers hear 1.
    m_phones.erase(it);
    if (m_phones.empty()) watchBoard(false);
    m_ports.phonesConnected(phoneCount());
    emit phonesChanged(phoneCount());
}

void RemoteServer::closeAll()
{
    std::vector<std::unique_ptr<Phone>> phones;
    // m_phones is emptied first, so whatever runs during the closing finds no phones left.
    phones.swap(m_phones);
    for (auto& p : phones) {
        QWebSocket* s = p->socket.release();
        // Cuts the link to dropPhone(), which would otherwise run for each socket as it
        // disconnects.
        s->disconnect(this);
        // An unconnected socket will not emit disconnected again, so waiting for that signal would
        // leave it undeleted.
        if (s->state() == QAbstractSocket::UnconnectedState) {
            s->deleteLater();
            continue;
        }
        connect(s, &QWebSocket::disconnected, s, &QObject::deleteLater);
        s->close(QWebSocketProtocol::CloseCodeGoingAway);
        // A phone that never answers the close is cut off, so its socket is freed all the same.
        QTimer::singleShot(kCloseGraceMs, s, [s] { s->abort(); });
    }
    watchBoard(false);
    // The entries are still here though their sockets are released, so this tells whether anyone
    // was connected; zero is then reported once, not once per phone.
    if (!phones.empty()) {
        m_ports.phonesConnected(0);
        emit phonesChanged(0);
    }
}

void RemoteServer::watchBoard(bool on)
{
    // Keeps installs and removals paired however often phones come and go.
    if (on == m_watching) return;
    m_watching = on;
    if (on)
        qApp->installEventFilter(this);
    else {
        // The filter sees the events of every object in the application's main thread, so it is
        // removed when no phone needs it, and a round already scheduled is cancelled.
        qApp->removeEventFilter(this);
        m_pictureTimer.stop();
    }
}

bool RemoteServer::eventFilter(QObject* watched, QEvent* event)
{
    // Any paint of the board or a control on it, but not the picture's own drawing.
    if (event->type() == QEvent::Paint && !m_drawing && watched->isWidgetType()) {
        QWidget* board = m_ports.board();
        // window() gives the top-level widget, so a paint of a control on the board counts while
        // one in another window does not.
        if (board && static_cast<QWidget*>(watched)->window() == board) {
            for (auto& p : m_phones)
                p->pictureOwed = true;
            boardChanged();
        }
    }
    // Events are passed on, so watching does not keep a paint from its widget.
    return QObject::eventFilter(watched, event);
}

void RemoteServer::boardChanged()
{
    // A round already scheduled covers later paints too, so a burst of them costs one picture.
    if (m_pictureTimer.isActive()) return;
    const qint64 since = m_clock.elapsed() - m_lastPictureMs;
    // The shortest time between rounds. If kPicturesPerSecond were 10, the gap would be 100 ms,
    // and a change 30 ms after the last round would start the timer with 70.
    const qint64 gap = 1000 / kPicturesPerSecond;
    // At once after the paints of this turn of the event loop, or when the last one is far enough back.
    m_pictureTimer.start(static_cast<int>(since >= gap ? 0 : gap - since));
}

void RemoteServer::sendPictures()
{
    QWidget* board = m_ports.board();
    if (!board || board->width() <= 0) return;
    m_lastPictureMs = m_clock.elapsed();
    // Phones of equal width share one drawing and one JPEG within a round.
    QHash<int, QByteArray> byWidth;
    for (auto& p : m_phones) {
        if (!p->pictureOwed || p->width <= 0) continue;
        // pictureOwed is left set, so the bytesWritten handler schedules this phone again when its
        // backlog has shrunk.
        if (p->socket->bytesToWrite() >= kBacklogBytes) continue;
        QByteArray& jpeg = byWidth[p->width];
        if (jpeg.isEmpty()) {
            // Keeps the board's proportions in whole pixels: width 780 for a 1000 x 600 board
            // gives 468. At least 1, since a very wide, low board could round down to 0.
            const int height = std::max(1, p->width * board->height() / board->width());
            // Drawing the board can itself cause paint events; without the flag the event filter
            // would take them for changes and each picture would owe the next.
            m_drawing = true;
            const QImage picture = m_ports.boardPicture(QSize(p->width, height));
            m_drawing = false;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "JPEG", 85);
        }
        p->pictureOwed = false;
        p->socket->sendBinaryMessage(jpeg);
    }
}

} // namespace remote
