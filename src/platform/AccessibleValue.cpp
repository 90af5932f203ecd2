#include "platform/AccessibleValue.h"

#include <QAccessible>
#include <QObject>
#include <QString>
#include <QVariant>

namespace {

constexpr const char* kProperty = "fbAccessibleValue";

} // namespace

namespace accessiblevalue {

void set(QObject* widget, const QString& value)
{
    if (widget == nullptr) return;
    const QVariant old = widget->property(kProperty);
    if (old.isValid() && old.toString() == value) return;
    widget->setProperty(kProperty, value);
    if (!old.isValid()) forgetInterface(widget);
    if (QAccessible::isActive()) {
        // The value is the widget's text too (see AccessibleInterfaces.cpp).
        QAccessibleTextUpdateEvent textEvent(widget, 0, old.toString(), value);
        QAccessible::updateAccessibility(&textEvent);
        QAccessibleValueChangeEvent valueEvent(widget, value);
        QAccessible::updateAccessibility(&valueEvent);
    }
}

QString of(const QObject* widget)
{
    return widget == nullptr ? QString() : widget->property(kProperty).toString();
}

void forgetInterface(QObject* object)
{
    // Asking for the interface makes one if there was none; either way it goes.
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

bool has(const QObject* widget)
{
    return widget != nullptr && widget->property(kProperty).isValid();
}

} // namespace accessiblevalue
