#pragma once
// A phone's presses on the console's own controls: each page button is the console control of
// that object name, clicked, so it takes the path a click takes and is refused during a blocking
// wait as a click is. The route list is the console's route list and its menu's entries.

#include <QString>
#include <QStringList>

class QWidget;
class RouteListButton;

namespace remote {

// The console control's object name a page command stands for, or nullptr for none (the
// stop button is not the console's).
const char* consoleControlName(const QString& command);

class ConsoleRemote {
public:
    // console: the console window; routeList: its route list (not owned).
    ConsoleRemote(QWidget& console, RouteListButton& routeList);
    // Clicks the control command names; false when the console has none or it cannot be used now.
    bool press(const QString& command);
    QStringList routes();
    bool pickRoute(int index);

private:
    QWidget& m_console;
    RouteListButton& m_routeList;
};

} // namespace remote
