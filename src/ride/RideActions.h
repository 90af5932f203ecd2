#pragma once
// The automatic ride's entries in the display window's right-click menu and their keys: start,
// pause and go on (Space), stop (End) and the dwell at each stop (待ち時間). The actions are
// added to the window, so their keys work while it is the active window, and its menu lists
// them after its own.

#include "platform/SystemDialogs.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>

class AutoRide;
class QAction;
class QActionGroup;
class QMenu;
class QWidget;

class RideActions final : public QObject {
    Q_OBJECT
public:
    // The dwell times offered, in seconds.
    static constexpr std::array<int, 7> kDwellSeconds = {2, 3, 5, 10, 15, 20, 30};

    RideActions(AutoRide& ride, QWidget& window);
    ~RideActions() override;

    QAction* startPauseAction() const { return m_startPause; }
    QAction* stopAction() const { return m_stop; }
    QMenu* dwellMenu() const { return m_dwellMenu; }
    // The box that says why the ride could not start (default: the system's). Not owned.
    void setDialogs(IDialogs& dialogs) { m_dialogs = &dialogs; }
    // Shows the ride's dwell as the checked entry (after it was read from the settings).
    void showDwell(int ms);

    static QString refusalText();

signals:
    // The operator chose another dwell; the ride has it already.
    void dwellChosen(int ms);

private:
    void showState();

    AutoRide& m_ride;
    QWidget& m_window;
    QAction* m_startPause = nullptr;
    QAction* m_stop = nullptr;
    QMenu* m_dwellMenu = nullptr;
    QActionGroup* m_dwellGroup = nullptr;
    SystemDialogs m_systemDialogs;
    IDialogs* m_dialogs = &m_systemDialogs;
};
