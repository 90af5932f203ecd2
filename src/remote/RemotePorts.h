#pragma once
// The console on a phone: what the program gives the remote module (fareboard-remote, with Qt
// HTTP Server and Qt WebSockets, loaded at the first use so that start-up loads neither) and
// what the module gives back. Header-only: the program and the module share it and nothing else.

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QWidget;

namespace remote {

inline constexpr const char* kRemoteModule = "fareboard-remote";
inline constexpr const char* kRemoteFactory = "fareboard_remote_new";
// Raised whenever either interface below changes, so an old module is refused.
inline constexpr int kRemoteInterface = 1;

// The console as a phone drives it, implemented by the composition root. Every press goes
// through the console's own controls, so a press during a blocking wait is refused as a click is.
class IRemotePorts {
public:
    virtual ~IRemotePorts() = default;
    // A press of the page's button named command (see remote::commandNames()); false when the
    // console has no such control.
    virtual bool press(const QString& command) = 0;
    // The routes of the fare folder as the console's route list shows them ("3 駅前→空港").
    virtual QStringList routes() = 0;
    // The route at index of routes() picked, as in the console's route list.
    virtual bool pickRoute(int index) = 0;
    // The passengers' stop button pressed.
    virtual void pressStopButton() = 0;
    // The board window, whose repaints are the picture's changes.
    virtual QWidget* board() = 0;
    // The board as it shows now, drawn at size.
    virtual QImage boardPicture(QSize size) = 0;
    // The number of phones connected changed (the console says so).
    virtual void phonesConnected(int count) = 0;
};

// The server and its window, made by the module.
class IRemoteConsole {
public:
    virtual ~IRemoteConsole() = default;
    // The window shown (and the server started when it is not running).
    virtual void showWindow() = 0;
    // Every phone disconnected and the server stopped (at the program's end).
    virtual void stop() = 0;
};

} // namespace remote

// The module's one function: a new remote console over ports (not owned, outlives it), or
// nullptr when interfaceVersion is not the module's.
using RemoteConsoleFactory = remote::IRemoteConsole* (*)(int interfaceVersion, remote::IRemotePorts* ports);
