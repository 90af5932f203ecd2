#pragma once
// The stop button's entries in the display window's right-click menu: 「降車ボタンを使う」 (the
// button in use or not, checkable), 「降車ボタンを押す」 (a press, usable only while the button is
// in use), 「降車チャイムを選ぶ…」 (the chime's file) and 「降車時の案内文…」 (the line said after
// it). The actions are added to the window, whose menu lists them after its own.

#include <QObject>

class IDialogs;
class QAction;
class QWidget;
class StopRequest;
struct ExhibitSettings;

class StopButtonActions final : public QObject {
    Q_OBJECT
public:
    // The chime and the line chosen are written into settings (the .view file's values the
    // call reads); the owner saves them on callChosen().
    StopButtonActions(StopRequest& request, QWidget& window, IDialogs& dialogs, ExhibitSettings& settings);

    QAction* useAction() const { return m_use; }
    QAction* pressAction() const { return m_press; }
    QAction* chimeAction() const { return m_chime; }
    QAction* lineAction() const { return m_line; }

signals:
    // The operator turned the button on or off; the request has it already.
    void useChosen(bool on);
    // The operator asked for a press from the menu (the same press as key B and the lamp).
    void pressRequested();
    // The operator chose another chime file or line; the settings have it already.
    void callChosen();

private:
    void showState();
    void chooseChime();
    void chooseLine();

    StopRequest& m_request;
    QWidget& m_window;
    IDialogs& m_dialogs;
    ExhibitSettings& m_settings;
    QAction* m_use = nullptr;
    QAction* m_press = nullptr;
    QAction* m_chime = nullptr;
    QAction* m_line = nullptr;
};
