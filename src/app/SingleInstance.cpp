#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace {

// How long a second start keeps trying to reach a first program that holds the lock but is
// not listening yet (it is starting).
constexpr int kReachFirstMs = 3000;
constexpr int kConnectTryMs = 200;

QByteArray activateMessage()
{
    return QByteArrayLiteral("activate\n");
}

} // namespace

SingleInstance::SingleInstance(const QString& settingsPath, QObject* parent)
    : QObject(parent)
    , m_name(serverName(settingsPath))
    , m_lock(QDir(QDir::tempPath()).filePath(m_name + QStringLiteral(".lock")))
{
    // A lock left by a program that has ended (crashed) is taken over: the lock file names
    // its process, and QLockFile sees that it is gone.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName(const QString& settingsPath)
{
    const QFileInfo file(settingsPath);
    const QString canonical = file.canonicalFilePath();
    const QString path = canonical.isEmpty() ? file.absoluteFilePath() : canonical;
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("fareboard-") + QString::fromLatin1(hash.toHex().left(32));
}

bool SingleInstance::claim()
{
    if (m_lock.tryLock(0)) {
        // The lock is ours, so a socket of this name is a dead program's leftover.
        QLocalServer::removeServer(m_name);
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
        m_server->listen(m_name);
        return true;
    }
    const QDeadlineTimer deadline(kReachFirstMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(m_name);
        if (socket.waitForConnected(kConnectTryMs)) {
            socket.write(activateMessage());
            socket.waitForBytesWritten(kConnectTryMs);
            socket.disconnectFromServer();
            return false;
        }
        QThread::msleep(50);
    }
    return false;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll().contains(activateMessage().trimmed())) emit activationRequested();
        });
    }
}
