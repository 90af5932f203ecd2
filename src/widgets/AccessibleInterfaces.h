#pragma once
// What assistive technology hears of the program's own widgets, beyond Qt's interfaces:
// - a widget given a shown value (AccessibleValue.h) is static text whose accessible value is
//   that value;
// - a scroll bar marked with markReversed reports and takes the value it shows, which runs down
//   from its left end, not the bar's position;
// - a drop-down list is heard by its accessible name (or its label's text), its current item as
//   its value.

class QScrollBar;

namespace accessiblevalue {

// Installs the interfaces for the whole application (once; later calls do nothing). Call it
// before the widgets are made: an interface is chosen when it is first asked for.
void installInterfaces();

// The bar's shown value is leftValue minus its position (leftValue at the left end).
void markReversed(QScrollBar* bar, int leftValue);

} // namespace accessiblevalue
