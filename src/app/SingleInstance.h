#pragma once
// One program per settings file: the first program on a settings file holds a lock named
// after the file's path and listens on a local socket of the same name; a second start on the
// same file asks the first to come to the front and ends, so two programs never overwrite each
// other's settings. The lock and the socket lie in a folder only this user can write
// (privatefolder), so no other user can make a start believe a program is running.

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        // This is the only program on the settings file; it now listens for later starts.
        Ours,
        // Another program has the file and has been asked to come to the front.
        OtherAsked,
        // Another program holds the lock but did not answer (it hangs): nobody was asked.
        OtherUnreachable,
        // There is no private folder for the lock (see why()): the program runs unchecked.
        Unchecked,
    };

    // folder: where the lock and the socket lie; empty: privatefolder::forThisUser().
    explicit SingleInstance(
        const QString& settingsPath, const QString& folder = {}, QObject* parent = nullptr);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Claim claim();
    // For Unchecked: why there is no folder for the lock (Japanese).
    const QString& why() const { return m_why; }
    // The lock file ("" without a folder).
    QString lockPath() const;

    // The local socket's base name for a settings file: the same for every spelling of one path.
    static QString serverName(const QString& settingsPath);

signals:
    // A later start on the same settings file asked this program to come to the front.
    void activationRequested();

private:
    bool lockOrClearLeftover();
    void acceptConnections();

    QString m_name;
    QString m_folder;
    QString m_why;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
