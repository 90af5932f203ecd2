#pragma once
// A group of checkable buttons that is one choice (the backlight's OFF/ON1/ON2, the options
// dialog's pages), worked as every group of radio buttons: the arrow keys move to the next or
// previous choice and take it, wrapping at the ends, and assistive technology hears radio buttons
// with their checked state (the interface is in AccessibleInterfaces.cpp).

#include <QList>

class QAbstractButton;
class QObject;

namespace radiogroup {

// Makes the buttons, in order, one group of choices. The arrow keys are theirs while one of them
// has the focus (the program's own arrow keys do not act then).
void make(const QList<QAbstractButton*>& buttons);

// Whether the object is a button of such a group.
bool isChoice(const QObject* object);

} // namespace radiogroup
