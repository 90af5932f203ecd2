#pragma once
// A plain, bright frame drawn around the control of the console that has the keyboard focus, so
// that an operator working by keyboard sees where the keys go: the style's own focus mark is a
// thin line on these small buttons, and the keypad keys' rounded shape cuts it off.

#include <QPointer>
#include <QWidget>

class FocusMark final : public QWidget {
public:
    // The mark lies over window's controls and follows the focus among them.
    explicit FocusMark(QWidget* window);

    // The control the mark stands around; null while the focus is elsewhere.
    QWidget* markedControl() const { return m_marked; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow(QWidget* now);

    QWidget* m_window;
    QPointer<QWidget> m_marked;
};
