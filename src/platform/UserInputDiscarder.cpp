/*
 * Drops the application's user input for as long as an object of the class lives. The constructor
 * hooks it onto the application object as an event filter, where Qt shows it events before their
 * receivers get them. The filter asks isUserInput about the event's type and answers true for
 * input, which ends the delivery there; paint, timer and other events pass on.
 */
#include "platform/UserInputDiscarder.h"

#include <QCoreApplication>
#include <QEvent>

UserInputDiscarder::UserInputDiscarder()
{
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

UserInputDiscarder::~UserInputDiscarder()
{
    // Looked up again rather than remembered, since the application object may have gone in the
    // meantime.
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool UserInputDiscarder::isUserInput(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::Gesture:
    case QEvent::GestureOverride:
    case QEvent::NativeGesture:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

bool UserInputDiscarder::eventFilter(QObject* watched, QEvent* event)
{
    Q_UNUSED(watched);
    return event != nullptr && isUserInput(*event);
}
