#pragma once
// Walks what assistive technology is given of a window (QAccessible::queryAccessibleInterface and
// its children, recursively) and lists what a screen reader would read wrong: a control without
// a name or a description, a name that is an identifier (List2(0), Command11, Label10, grpQ_Tape)
// or the object's name, a shown value not exposed.

#include <QAccessible>
#include <QObject>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

namespace accessibletree {

// A name made of ASCII letters, digits, parentheses and underscores with a lower-case letter and
// at least one digit, underscore or parenthesis (ON1 is a caption, Label10 is not), or in
// lowerCamelCase/UpperCamelCase with an upper-case letter inside: what the program's identifiers look like,
// never what a person reads.
inline bool looksLikeIdentifier(const QString& name)
{
    static const QRegularExpression ident(
        QStringLiteral("^(?=.*[0-9_()])(?=.*[a-z])[A-Za-z][A-Za-z0-9_]*(\\([0-9]+\\))?$|^[a-z]+[A-Z][A-Za-z0-"
                       "9]*$|^[A-Z][a-z]+[A-Z][A-Za-z0-9]*$"));
    return ident.match(name).hasMatch();
}

inline bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::Slider:
    case QAccessible::ScrollBar:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Table:
    case QAccessible::List:
    case QAccessible::ButtonMenu:
    case QAccessible::Grouping:
        return true;
    default:
        return false;
    }
}

inline void walk(
    QAccessibleInterface* iface, const QString& path, QStringList& problems, int depth, bool hidden)
{
    if (iface == nullptr || depth > 40 || (!hidden && iface->state().invisible)) return;
    QObject* object = iface->object();
    const QString name = iface->text(QAccessible::Name);
    const QString description = iface->text(QAccessible::Description);
    const QString objectName = object ? object->objectName() : QString();
    const QString where = path + QLatin1Char('/') + (objectName.isEmpty() ? name : objectName);
    // Items of tables and lists, and the parts of a scroll bar, are named by what they hold.
    const bool part = object == nullptr || !object->isWidgetType();
    if (!part) {
        if (looksLikeIdentifier(name)) problems << where + QStringLiteral(": name is an identifier: ") + name;
        if (!name.isEmpty() && name == objectName && looksLikeIdentifier(objectName))
            problems << where + QStringLiteral(": name is the object name");
        // A scroll area's own bars are named by Qt; a table's headers and corner by their texts.
        const QObject* owner = object->parent();
        const bool scrollPart = owner != nullptr && owner->parent() != nullptr
            && (owner->inherits("QAbstractScrollArea") || owner->parent()->inherits("QAbstractScrollArea"));
        if (isControl(iface->role()) && !scrollPart) {
            if (name.isEmpty()) problems << where + QStringLiteral(": control without a name");
            if (description.isEmpty()) problems << where + QStringLiteral(": control without a description");
        }
        if (iface->role() == QAccessible::StaticText && name.isEmpty()
            && !iface->text(QAccessible::Value).isEmpty())
            problems << where + QStringLiteral(": shown text without a name");
    }
    for (int i = 0; i < iface->childCount(); ++i)
        walk(iface->child(i), where, problems, depth + 1, hidden);
}

// What is wrong in the window's accessibility tree; empty when nothing is. With hidden, the
// controls not shown now (a frame behind the other, a closed drawer) are checked too.
inline QStringList problemsIn(QWidget* window, bool hidden = false)
{
    QStringList problems;
    walk(QAccessible::queryAccessibleInterface(window), QString(), problems, 0, hidden);
    return problems;
}

} // namespace accessibletree
