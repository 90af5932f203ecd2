#pragma once
// One of the console's two entry frames (the digit lists, the keypad). They lie on top of each
// other; a double-click on the front one, its accessibility action or the console's key sends it
// to the back. The frame only reports the request: the console decides.

#include <QGroupBox>

class SwitchableFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit SwitchableFrame(const QString& title, QWidget* parent = nullptr);

    // The name of the accessibility action that asks for the switch.
    static QString switchActionName();
    // Installs the accessibility interface of entry frames (once for the application).
    static void installAccessibility();

signals:
    void switchRequested();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
