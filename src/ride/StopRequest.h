#pragma once
// The passengers' stop button (降車ボタン) and its lamp 「とまります」: whether the button is in
// use on this board, and whether the lamp is lit. As on a bus, a press lights the lamp and a
// second press while it is lit does nothing; the next step of the route (the bus arriving at the
// stop) puts it out. With the button out of use a press does nothing and the lamp stays dark.
//
// What a press sets off (the chime, the spoken line) follows pressed(); the lamp follows
// changed(). Window-less, so the board, the keys, the menu and the automatic ride share one.

#include <QObject>

class StopRequest final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isOn() const { return m_on; }
    // Out of use, a lit lamp goes out.
    void setOn(bool on);
    bool isLit() const { return m_lit; }

    // Lights the lamp; false (nothing done) while the button is out of use or the lamp is lit.
    bool press();
    // Puts the lamp out; harmless when it is dark.
    void clear();

signals:
    void changed(bool lit);
    void onChanged(bool on);
    // A press that lit the lamp.
    void pressed();

private:
    bool m_on = false;
    bool m_lit = false;
};
