#pragma once
// 「スマートフォンで操作…」 in the board's menu: loads the remote module at the first use (so its
// web server and socket libraries are not loaded at start-up), then shows its window. A module
// or library that is missing is said in a message box; the rest of the program runs on.

#include "remote/RemotePorts.h"

#include <QObject>
#include <QString>
#include <memory>

class IDialogs;
class QAction;
class QWidget;

namespace remote {

class RemoteControls final : public QObject {
    Q_OBJECT
public:
    // ports: the console as the phone drives it (not owned, outlives this). module: the
    // module's name (the program's own by default).
    RemoteControls(QWidget& board, IRemotePorts& ports, QString module = QString::fromLatin1(kRemoteModule));
    ~RemoteControls() override;

    QAction* openAction() const { return m_open; }
    void setDialogs(IDialogs& dialogs) { m_dialogs = &dialogs; }
    // Loads the module when needed and shows the window; false and *error (Japanese) when the
    // module cannot be used.
    bool open(QString* error);
    // The server stopped (at the program's end); nothing when it was never started.
    void stop();

private:
    QWidget& m_board;
    IRemotePorts& m_ports;
    QString m_module;
    QAction* m_open = nullptr;
    IDialogs* m_dialogs = nullptr;
    std::unique_ptr<IRemoteConsole> m_console;
};

} // namespace remote
