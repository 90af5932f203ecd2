#pragma once
// The console's keyboard: keys of the whole program that work the console's buttons whichever
// window is in front, and the meaning of each control for assistive technology and tool tips.
//
// A key clicks its button, so it takes the same path as the operator's click: nothing happens
// while the button is disabled or hidden (a keypad key while the lists are in front), while a
// pop-up is open or the company list has the focus, and during a blocking wait the key is dropped with every
// other input.

#include <QKeySequence>
#include <QList>
#include <QString>
#include <functional>

class QAbstractButton;
class QShortcut;
class QWidget;

namespace consolekeys {

// One control of the console: its object name, what it does (its accessible description and
// tool tip) and, for a button with a key, the key's name as the tool tip shows it.
struct ControlHelp {
    QString name;
    QString meaning;
    QString keyName;
};

// Every control of the console that has a meaning to tell, by object name.
QList<ControlHelp> controlHelp();

// The text of a tool tip: the meaning, and the key when there is one.
QString toolTip(const QString& meaning, const QString& keyName);

// Gives each control of console found by name its description and tool tip.
void describeControls(QWidget* console);

// A key of the whole program that clicks the first of buttons that can be clicked now (enabled
// and shown); nothing when none can.
QShortcut* bindKey(QWidget* owner, const QKeySequence& key, const QList<QAbstractButton*>& buttons);
// A key of the whole program that runs action while owner is enabled.
QShortcut* bindKey(QWidget* owner, const QKeySequence& key, const std::function<void()>& action);

} // namespace consolekeys
