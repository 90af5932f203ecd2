/*
 * Turns a phone's command names into clicks on the console's widgets. A press is looked up in a
 * fixed table, the object name found there is searched for under the console window, and that
 * button is clicked; routes are read from the route list and picked through its menu. Only
 * references are kept, so both widgets must outlive the object.
 */
#include "remote/ConsoleRemote.h"

#include "console/RouteListButton.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QWidget>
#include <cstring>

namespace remote {

namespace {

struct CommandControl {
    const char* command;
    const char* control;
};

// The keypad's keys, its reset, stepping, the announcement buttons, display clear, the
// backlight levels and the late-night fare.
constexpr CommandControl kControls[] = {
    {"key0", "CommandButton1(0)"},
    {"key1", "CommandButton1(1)"},
    {"key2", "CommandButton1(2)"},
    {"key3", "CommandButton1(3)"},
    {"key4", "CommandButton1(4)"},
    {"key5", "CommandButton1(5)"},
    {"key6", "CommandButton1(6)"},
    {"key7", "CommandButton1(7)"},
    {"key8", "CommandButton1(8)"},
    {"key9", "CommandButton1(9)"},
    {"keyRoute", "CommandButton1(10)"},
    {"keySection", "CommandButton1(11)"},
    {"reset", "Command1(1)"},
    {"back", "Command2(0)"},
    {"forward", "Command2(1)"},
    {"announceBack", "cmdTapeBack"},
    {"announceNext", "cmdTapeNext"},
    {"announceStop", "cmdTapeStop"},
    {"clear", "Check1"},
    {"backlight0", "Option4(0)"},
    {"backlight1", "Option4(1)"},
    {"backlight2", "Option4(2)"},
    {"lateNight", "Check2"},
};

} // namespace

const char* consoleControlName(const QString& command)
{
    const QByteArray name = command.toLatin1();
    for (const CommandControl& c : kControls)
        if (name == c.command) return c.control;
    // "stopButton" ends here: it is a page command without a table entry, and RemoteServer sends
    // it to pressStopButton() instead.
    return nullptr;
}

ConsoleRemote::ConsoleRemote(QWidget& console, RouteListButton& routeList)
    : m_console(console)
    , m_routeList(routeList)
{
}

bool ConsoleRemote::press(const QString& command)
{
    const char* name = consoleControlName(command);
    if (!name) return false;
    auto* button = m_console.findChild<QAbstractButton*>(QString::fromLatin1(name));
    // A control the operator could not click now (disabled, or the console itself disabled by a
    // dialog) is not clicked from the phone either.
    if (!button || !button->isEnabledTo(nullptr) || !m_console.isEnabled()) return false;
    // click() runs directly connected handlers before it returns, so the true below is given after
    // they have acted.
    button->click();
    return true;
}

QStringList ConsoleRemote::routes()
{
    // Refreshed first so the labels are current; pickRoute() does not refresh, and its index
    // counts in this list.
    m_routeList.refresh();
    QStringList labels;
    for (const RouteSummary& r : m_routeList.routes())
        labels << r.label();
    return labels;
}

bool ConsoleRemote::pickRoute(int index)
{
    if (!m_console.isEnabled() || !m_routeList.isEnabledTo(nullptr)) return false;
    const QList<QAction*> entries = m_routeList.routeMenu()->actions();
    // The index has to fit both lists: with 5 routes and 7 menu actions, 5 is refused, so an
    // action past the routes is not triggered.
    if (index < 0 || index >= static_cast<int>(m_routeList.routes().size()) || index >= entries.size())
        return false;
    entries.at(index)->trigger();
    return true;
}

} // namespace remote
