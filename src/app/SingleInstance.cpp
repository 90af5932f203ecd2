#include "app/SingleInstance.h"

#include "platform/PrivateFolder.h"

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

SingleInstance::SingleInstance(const QString& settingsPath, const QString& folder, QObject* parent)
    : QObject(parent)
    , m_name(serverName(settingsPath))
    , m_folder(folder.isEmpty() ? privatefolder::forThisUser(&m_why) : folder)
{
    if (m_folder.isEmpty()) return;
    m_lock = std::make_unique<QLockFile>(lockPath());
    // A lock left by a program that has ended (crashed) is taken over: the lock file names
    // its process, and QLockFile sees that it is gone.
    m_lock->setStaleLockTime(0);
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

QString SingleInstance::lockPath() const
{
    return m_folder.isEmpty() ? QString() : QDir(m_folder).filePath(m_name + QStringLiteral(".lock"));
}

bool SingleInstance::lockOrClearLeftover()
{
    if (m_lock->tryLock(0)) return true;
    if (m_lock->error() != QLockFile::LockFailedError) return false;
    qint64 pid = 0;
    QString host;
    QString app;
    if (m_lock->getLockInfo(&pid, &host, &app)) return false;
    // A lock that names no process (empty, cut short, unreadable) is not a running program's:
    // QLockFile writes the names as it makes the file and holds the file locked meanwhile, and
    // removeStaleLockFile() takes away only a file nobody holds. One that cannot even be opened
    // is not QLockFile's at all; the folder is ours, so it is removed.
    if (!m_lock->removeStaleLockFile() && !QFileInfo(lockPath()).isReadable()) QFile::remove(lockPath());
    return m_lock->tryLock(0);
}

SingleInstance::Claim SingleInstance::claim()
{
    if (!m_lock) return Claim::Unchecked;
    const QString socketName = privatefolder::localServerName(m_folder, m_name);
    if (lockOrClearLeftover()) {
        // The lock is ours, so a socket of this name is a dead program's leftover.
        QLocalServer::removeServer(socketName);
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
        m_server->listen(socketName);
        return Claim::Ours;
    }
    const QDeadlineTimer deadline(kReachFirstMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(socketName);
        if (socket.waitForConnected(kConnectTryMs)) {
            socket.write(activateMessage());
            socket.waitForBytesWritten(kConnectTryMs);
            socket.disconnectFromServer();
            return Claim::OtherAsked;
        }
        QThread::msleep(50);
    }
    return Claim::OtherUnreachable;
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
