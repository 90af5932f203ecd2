#pragma once
// The stop button's entries in the display window's right-click menu: 「降車ボタンを使う」 (the
// button in use or not, checkable) and 「降車ボタンを押す」 (a press, usable only while the
// button is in use). The actions are added to the window, whose menu lists them after its own.

#include <QObject>

class QAction;
class QWidget;
class StopRequest;

class StopButtonActions final : public QObject {
    Q_OBJECT
public:
    StopButtonActions(StopRequest& request, QWidget& window);

    QAction* useAction() const { return m_use; }
    QAction* pressAction() const { return m_press; }

signals:
    // The operator turned the button on or off; the request has it already.
    void useChosen(bool on);
    // The operator asked for a press from the menu (the same press as key B and the lamp).
    void pressRequested();

private:
    void showState();

    StopRequest& m_request;
    QAction* m_use = nullptr;
    QAction* m_press = nullptr;
};
