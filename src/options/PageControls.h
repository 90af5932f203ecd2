#pragma once
// Building and showing the controls of the options pages: one look for every page, and a stored
// value (a check box's Check, a list's index, a colour, a text) shown in its control without
// writing back; SchemaBinder shows and takes the store's values through these.

#include "settings/OptionValues.h"

#include <QString>
#include <QStringList>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QWidget;

namespace optionpage {

// Pages are 8000 x 5000 twips.
constexpr int kPageWidth = 533;
constexpr int kPageHeight = 333;
constexpr int kRowHeight = 20;

// Sets the object name (the settings schema's control name) and what a screen reader says of the
// control: its name, in the words a sighted operator reads beside it (its caption, or its label's
// text), and what it is for.
template <typename W>
W* named(W* widget, const QString& objectName, const QString& accessible, const QString& description)
{
    widget->setObjectName(objectName);
    widget->setAccessibleName(accessible);
    widget->setAccessibleDescription(description);
    return widget;
}

// "name(i)", the object name of a control of an indexed set.
QString indexed(const char* name, int i);

QLabel* label(const QString& text, bool wrap = false);
QGroupBox* frame(const QString& caption, const QString& description);
// The layout of a page or frame: a column with the pages' margins and spacing.
QVBoxLayout* column(QWidget* parent, int margin = 6);
QHBoxLayout* row();
// The "..." button beside a text box that opens its picker; name: what it chooses.
QPushButton* ellipsisButton(const QString& objectName, const QString& name, const QString& description);
// A flat button whose face shows a colour setting; name: the colour it sets. Its description
// tells the colour shown (#RRGGBB), kept by showColour.
QPushButton* colourButton(const QString& objectName, const QString& name);
QComboBox* dropDownList(const QString& objectName, const QStringList& items, int width, const QString& name,
    const QString& description);
// A radio button whose caption wraps: the button without text and the caption beside it,
// which clicks the button.
QWidget* wrappedRadio(QRadioButton* button, const QString& caption);

// Showing a stored value; signals are blocked, so the control writes nothing back.
void showColour(QPushButton* button, qint32 colour);
// A greyed value makes the box three-state and shows it greyed.
void showCheck(QCheckBox* box, OptionValues::Check value);
// An index outside the list's items shows no selection.
void showListIndex(QComboBox* list, qint16 index);
// The cursor goes to the start, so a long path shows its beginning; in a box made by
// showPathEnd it goes to the end.
void showText(QLineEdit* edit, const QString& text);
// A text box too narrow for the paths it holds: it shows the end of its path that fits (the file
// name first), from showText and after an edit, and the whole path as its tool tip.
void showPathEnd(QLineEdit* edit);
// The value of a check box state.
OptionValues::Check checkValue(int state);

} // namespace optionpage
