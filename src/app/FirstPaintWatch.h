#pragma once
// Calls back once each of the windows watched has received its first paint (from the event loop
// just after it, so the call never runs inside a paint), or after boundMs when one of them is
// not painted by then (a window the window manager keeps hidden). The program starts there what
// the first picture does not need: loading the sound output's module, the speech engine.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

class FirstPaintWatch final : public QObject {
public:
    // Install before the windows are shown: a window already painted is not seen again.
    FirstPaintWatch(const std::vector<QWidget*>& windows, int boundMs, std::function<void()> painted);
    bool done() const { return m_done; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish();
    std::vector<QPointer<QWidget>> m_waiting;
    std::function<void()> m_painted;
    QTimer m_bound;
    bool m_done = false;
};
