#include "console/SwitchableFrame.h"

#include "platform/AccessibleValue.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>

namespace {

// A grouping with one action of its own, the switch to the other frame.
class SwitchableFrameAccessible final : public QAccessibleWidget {
public:
    explicit SwitchableFrameAccessible(SwitchableFrame* frame)
        : QAccessibleWidget(frame, QAccessible::Grouping)
    {
    }
    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled()) names << SwitchableFrame::switchActionName();
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& actionName) override
    {
        if (actionName == SwitchableFrame::switchActionName()) {
            if (widget()->isEnabled()) emit static_cast<SwitchableFrame*>(widget())->switchRequested();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }
    QStringList keyBindingsForAction(const QString& actionName) const override
    {
        if (actionName == SwitchableFrame::switchActionName()) return {QStringLiteral("+")};
        return QAccessibleWidget::keyBindingsForAction(actionName);
    }
};

QAccessibleInterface* switchableFrameInterface(const QString& className, QObject* object)
{
    Q_UNUSED(className);
    if (auto* frame = qobject_cast<SwitchableFrame*>(object)) return new SwitchableFrameAccessible(frame);
    return nullptr;
}

} // namespace

SwitchableFrame::SwitchableFrame(const QString& title, QWidget* parent)
    : QGroupBox(title, parent)
{
    // The group box's constructor may have made Qt's interface for it already.
    accessiblevalue::forgetInterface(this);
}

QString SwitchableFrame::switchActionName()
{
    // The standard press action, so that screen readers offer it as the frame's default.
    return QAccessibleActionInterface::pressAction();
}

void SwitchableFrame::installAccessibility()
{
    static bool installed = false; // the factory list is the application's, installed once
    if (installed) return;
    installed = true;
    QAccessible::installFactory(switchableFrameInterface);
}

void SwitchableFrame::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    emit switchRequested();
}
