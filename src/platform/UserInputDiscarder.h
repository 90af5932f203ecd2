#pragma once
// Swallows every user input event of the application while it lives, so that input arriving
// during a blocking wait is dropped instead of being held and delivered inside the next step.

#include <QObject>

class QEvent;

class UserInputDiscarder final : public QObject {
public:
    // Installs itself on the application object (if there is one) as an event filter.
    UserInputDiscarder();
    ~UserInputDiscarder() override;
    UserInputDiscarder(const UserInputDiscarder&) = delete;
    UserInputDiscarder& operator=(const UserInputDiscarder&) = delete;

    // Mouse, keyboard, wheel, touch, tablet, gestures, shortcuts, context menus, text input and
    // drops: what an operator does, as opposed to what the program draws or times.
    static bool isUserInput(const QEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
