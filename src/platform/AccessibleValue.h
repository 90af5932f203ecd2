#pragma once
// The value a widget shows (the digits of a fare window, the name on the sign, what was typed on
// the keypad), kept on the widget for assistive technology, which reads it as the widget's
// accessible value. The interface that answers it is installed by
// accessiblevalue::installInterfaces (AccessibleInterfaces.h); a widget takes part from the first
// value it is given, so set one (empty is fine) when the widget is made.

class QObject;
class QString;

namespace accessiblevalue {

// Stores value as the widget's shown value and tells assistive technology when it changed.
void set(QObject* widget, const QString& value);
// The shown value set last; empty when none was set.
QString of(const QObject* widget);
// Whether the widget was ever given a shown value.
bool has(const QObject* widget);

// Drops the accessibility interface Qt may have made for object already (a widget's own
// constructor can ask for one), so that the next one is chosen again, now that the object is
// marked for its own. For use while the object is being made.
void forgetInterface(QObject* object);

} // namespace accessiblevalue
