#pragma once
// The phone's web server: the page and its socket on one port, only while it is turned on. The
// pairing and the 403s are RemoteHttp's; each socket needs a live session (its upgrade request's
// cookie) and the page's own Origin, keeps to MessageGate's limits, and gets the board's picture
// whenever the board repaints, at most kPicturesPerSecond. Nothing runs while nothing changes:
// no timer, no polling; the board's paints are watched only while a phone is connected.

#include "remote/RemoteAddresses.h"
#include "remote/RemotePorts.h"
#include "remote/RemoteSessions.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <memory>
#include <vector>

class QAbstractHttpServer;
class QHttpServerRequest;
class QHttpServerResponder;
class QTcpSocket;
class QWebSocket;

namespace remote {

inline constexpr quint16 kDefaultPort = 8642;
inline constexpr int kPicturesPerSecond = 10;

class RemoteServer final : public QObject {
    Q_OBJECT
public:
    explicit RemoteServer(IRemotePorts& ports, QObject* parent = nullptr);
    ~RemoteServer() override;

    // Where it listens: every interface (a phone needs the network), one of the machine's own
    // addresses, or loopback only.
    enum class Reach { EveryInterface, OneAddress, ThisComputer };
    // The machine's own IPv4 addresses on interfaces that are up, loopback left out, in the
    // order a phone most likely reaches them (remote::orderedForPhones).
    static QList<NetworkAddress> networkAddresses();
    // Listens where reach says (ip: the address for OneAddress), on kDefaultPort or else any
    // free port; false and *error (Japanese) when it cannot. Every interface shows the first of
    // networkAddresses() in the QR code.
    bool start(Reach reach, const QString& ip, QString* error);
    // Every phone disconnected, the port closed.
    void stop();
    bool isRunning() const { return m_http != nullptr; }
    quint16 port() const { return m_port; }
    // The address the QR code carries (with the token), empty while stopped.
    QString address() const;
    // 切断: every session ended (their sockets closed) and a new token.
    void endSessions();
    int phoneCount() const { return static_cast<int>(m_phones.size()); }

    // For the board's watch (see the class comment).
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void phonesChanged(int count);
    void addressChanged();

private:
    struct Phone;
    void respond(const QHttpServerRequest& request, QHttpServerResponder& responder);
    void acceptSocket();
    void onMessage(Phone& phone, const QString& text);
    void dropPhone(QWebSocket* socket);
    void closeAll();
    void watchBoard(bool on);
    void boardChanged();
    void sendPictures();
    void sendRoutes(Phone& phone);
    void sendDone(Phone& phone, const QString& what, bool taken);

    IRemotePorts& m_ports;
    RemoteSessions m_sessions;
    std::unique_ptr<QAbstractHttpServer> m_http;
    quint16 m_port = 0;
    QString m_shownHost;
    std::vector<std::unique_ptr<Phone>> m_phones;
    QElapsedTimer m_clock;
    // The next picture, single-shot and only after a change.
    QTimer m_pictureTimer;
    qint64 m_lastPictureMs = -1000;
    bool m_watching = false;
    bool m_drawing = false;
    bool m_unknownLogged = false;
};

} // namespace remote
