#include "widgets/WindowKeys.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

const char* const kProgramKeys = "fareboardProgramKeys";

bool takesProgramKeys(const QWidget* window)
{
    return window != nullptr && window->property(kProgramKeys).toBool();
}

// A key typed without Ctrl, Alt or Meta (a digit, a sign, Enter, an arrow, a page key): the keys
// the program's application-wide shortcuts are made of.
bool plainKey(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers held
        = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool function = key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35;
    return held == Qt::NoModifier && !function && key->key() != Qt::Key_Escape;
}

// Activates the window of a widget that is pressed on. With a window manager the manager has
// done it already (or does it at once) and the call changes nothing; without one the keyboard
// would stay with the window that had it. And a plain key typed into a window that does not take
// the program's keys is claimed for the widget it was typed into (ShortcutOverride accepted), so
// no application-wide shortcut of the program takes it.
class WindowKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType()) return false;
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (plainKey(key) && !takesProgramKeys(static_cast<QWidget*>(watched)->window())) key->accept();
            return false;
        }
        if (event->type() != QEvent::MouseButtonPress) return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (window->isActiveWindow() || QApplication::activePopupWidget() != nullptr) return false;
        if (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip
            || window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)
            || window->testAttribute(Qt::WA_ShowWithoutActivating))
            return false;
        if (QApplication::activeModalWidget() != nullptr && window != QApplication::activeModalWidget())
            return false;
        window->activateWindow();
        return false;
    }
};

} // namespace

namespace windowkeys {

void install()
{
    auto* app = qApp;
    const QString name = QStringLiteral("windowKeyFilter");
    if (app == nullptr || app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly) != nullptr) return;
    auto* filter = new WindowKeyFilter(app);
    filter->setObjectName(name);
    app->installEventFilter(filter);
}

void takeProgramKeys(QWidget* window)
{
    window->setProperty(kProgramKeys, true);
}

bool programKeysApply()
{
    return takesProgramKeys(QApplication::activeWindow());
}

} // namespace windowkeys
