/*
 * Turns menu choices and keys into calls on the ride and shows the ride's state back in the
 * entries. No copy of that state is kept: showState() reads it from the ride, once at construction
 * and then on each stateChanged. A dwell choice is given to the ride first and then announced with
 * dwellChosen.
 */
#include "ride/RideActions.h"

#include "ride/AutoRide.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QWidget>

RideActions::RideActions(AutoRide& ride, QWidget& window)
    : QObject(&window)
    , m_ride(ride)
    , m_window(window)
{
    m_startPause = new QAction(&window);
    m_startPause->setObjectName(QStringLiteral("autoRideStartPause"));
    m_startPause->setShortcut(QKeySequence(Qt::Key_Space));
    m_startPause->setShortcutContext(Qt::WindowShortcut);
    connect(m_startPause, &QAction::triggered, this, [this] {
        // Stopped both before and after the toggle is taken as a refused start. A pause or a
        // resume begins from another state, so it never brings up the box.
        const bool wasStopped = m_ride.state() == AutoRide::State::Stopped;
        m_ride.toggle();
        if (wasStopped && m_ride.state() == AutoRide::State::Stopped) {
            m_dialogs->message(
                &m_window, IDialogs::Icon::Information, QStringLiteral("自動運行"), refusalText());
        }
    });

    m_stop = new QAction(QStringLiteral("自動運行 停止"), &window);
    m_stop->setObjectName(QStringLiteral("autoRideStop"));
    m_stop->setShortcut(QKeySequence(Qt::Key_End));
    m_stop->setShortcutContext(Qt::WindowShortcut);
    connect(m_stop, &QAction::triggered, this, [this] { m_ride.stop(); });

    m_dwellMenu = new QMenu(QStringLiteral("停留所での待ち時間"), &window);
    m_dwellGroup = new QActionGroup(this);
    for (const int seconds : kDwellSeconds) {
        QAction* a = m_dwellMenu->addAction(QStringLiteral("%1 秒").arg(seconds));
        a->setCheckable(true);
        a->setData(seconds * 1000);
        m_dwellGroup->addAction(a);
        // triggered comes from the operator's choice and not from setChecked(), so showDwell() can
        // tick an entry without setting the dwell again.
        connect(a, &QAction::triggered, this, [this, seconds] {
            m_ride.setDwellMs(seconds * 1000);
            emit dwellChosen(seconds * 1000);
        });
    }
    showDwell(m_ride.dwellMs());

    window.addAction(m_startPause);
    window.addAction(m_stop);
    window.addAction(m_dwellMenu->menuAction());
    connect(&m_ride, &AutoRide::stateChanged, this, [this] { showState(); });
    // The signal reports later changes only; without this call the start entry would have no text
    // until the first one.
    showState();
}

RideActions::~RideActions() = default;

QString RideActions::refusalText()
{
    return QStringLiteral("自動運行を始めるには、路線を設定してください。終点からは始められません。");
}

void RideActions::showDwell(int ms)
{
    // The entries hold milliseconds, so 5000 ticks 「5 秒」. A dwell that is not offered, such as
    // 7000, leaves every entry unticked.
    for (QAction* a : m_dwellGroup->actions())
        a->setChecked(a->data().toInt() == ms);
}

void RideActions::showState()
{
    switch (m_ride.state()) {
    case AutoRide::State::Stopped:
        m_startPause->setText(QStringLiteral("自動運行 開始"));
        break;
    case AutoRide::State::Running:
        m_startPause->setText(QStringLiteral("自動運行 一時停止"));
        break;
    case AutoRide::State::Paused:
        m_startPause->setText(QStringLiteral("自動運行 再開"));
        break;
    }
    // A disabled action's shortcut is dead too, so End does nothing while the ride is stopped.
    m_stop->setEnabled(m_ride.state() != AutoRide::State::Stopped);
}
