#pragma once
// One program per settings file: the first program on a settings file holds a lock named
// after the file's path and listens on a local socket of the same name; a second start on the
// same file asks the first to come to the front and ends, so two programs never overwrite each
// other's settings.

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& settingsPath, QObject* parent = nullptr);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True: this is the only program on the settings file, and it now listens for later
    // starts. False: another program has the file; it has been asked to come to the front.
    bool claim();

    // The local socket's name for a settings file: the same for every spelling of one path.
    static QString serverName(const QString& settingsPath);

signals:
    // A later start on the same settings file asked this program to come to the front.
    void activationRequested();

private:
    void acceptConnections();

    QString m_name;
    QLockFile m_lock;
    QLocalServer* m_server = nullptr;
};
