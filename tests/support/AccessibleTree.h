#pragma once
// Walks what assistive technology is given of a window (QAccessible::queryAccessibleInterface and
// its children, recursively) and lists what a screen reader would read wrong: a control without
// a name or a description, a name that is an identifier (List2(0), Command11, Label10, grpQ_Tape)
// or the object's name, a shown value not exposed or not the one shown.

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringList>
#include <QTextDocument>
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

// What a label shows as plain text, as Qt gives it to assistive technology: rich text without its
// markup, a mnemonic's & left out.
inline QString labelText(const QLabel* label)
{
    QString text = label->text();
    if (label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument doc;
        doc.setHtml(text);
        text = doc.toPlainText();
    }
    if (label->buddy() != nullptr) text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text;
}

// The text of an accessible text interface, all of it.
inline QString wholeText(QAccessibleInterface* iface)
{
    QAccessibleTextInterface* text = iface->textInterface();
    return text == nullptr ? QString() : text->text(0, text->characterCount());
}

// A shown value that assistive technology is not given as it is shown: a label's text that is
// neither its name nor its value, a box's or a list's text that is not its value, a list or a
// number box named only by the value it shows.
inline void checkShownValue(
    QAccessibleInterface* iface, QWidget* w, const QString& where, QStringList& problems)
{
    const QString name = iface->text(QAccessible::Name);
    const QString value = iface->text(QAccessible::Value);
    auto differs = [&](const QString& what, const QString& shown, const QString& told) {
        if (shown != told)
            problems << where + QStringLiteral(": %1 \"%2\" is told as \"%3\"").arg(what, shown, told);
    };
    if (auto* label = qobject_cast<QLabel*>(w)) {
        const QString shown = labelText(label);
        if (!shown.isEmpty() && name != shown && value != shown && wholeText(iface) != shown)
            differs(QStringLiteral("shown text"), shown, value);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (edit->echoMode() == QLineEdit::Normal) {
            differs(QStringLiteral("box text"), edit->text(), value);
            differs(QStringLiteral("box text"), edit->text(), wholeText(iface));
        }
    } else if (auto* notes = qobject_cast<QPlainTextEdit*>(w)) {
        differs(QStringLiteral("text"), notes->toPlainText(), wholeText(iface));
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
        differs(QStringLiteral("number"), spin->text(), value);
        if (!value.isEmpty() && name == value) problems << where + QStringLiteral(": named by its value");
    } else if (auto* list = qobject_cast<QComboBox*>(w)) {
        differs(QStringLiteral("chosen item"), list->currentText(), value);
        if (!value.isEmpty() && name == value) problems << where + QStringLiteral(": named by its value");
    }
}

inline void walk(QAccessibleInterface* iface, const QString& path, QStringList& problems, int depth,
    bool hidden, bool inList = false)
{
    if (iface == nullptr || depth > 40 || (!hidden && iface->state().invisible)) return;
    QObject* object = iface->object();
    const QString name = iface->text(QAccessible::Name);
    const QString description = iface->text(QAccessible::Description);
    const QString objectName = object ? object->objectName() : QString();
    const QString where = path + QLatin1Char('/') + (objectName.isEmpty() ? name : objectName);
    // Items of tables and lists, and the parts of a scroll bar, are named by what they hold; a
    // drop-down list's pop-up by its items.
    const bool part = object == nullptr || !object->isWidgetType() || inList;
    if (!part) {
        if (looksLikeIdentifier(name)) problems << where + QStringLiteral(": name is an identifier: ") + name;
        if (!name.isEmpty() && name == objectName && looksLikeIdentifier(objectName))
            problems << where + QStringLiteral(": name is the object name");
        // A scroll area's own bars are named by Qt; a table's headers and corner by their texts.
        const QObject* owner = object->parent();
        const bool scrollPart = owner != nullptr && owner->parent() != nullptr
            && (owner->inherits("QAbstractScrollArea") || owner->parent()->inherits("QAbstractScrollArea"));
        // A dialog's row of buttons shows nothing of its own; its buttons are named.
        const bool buttonRow = object->inherits("QDialogButtonBox");
        if (isControl(iface->role()) && !scrollPart && !buttonRow) {
            if (name.isEmpty()) problems << where + QStringLiteral(": control without a name");
            if (description.isEmpty()) problems << where + QStringLiteral(": control without a description");
        }
        if (iface->role() == QAccessible::StaticText && name.isEmpty()
            && !iface->text(QAccessible::Value).isEmpty())
            problems << where + QStringLiteral(": shown text without a name");
        checkShownValue(iface, static_cast<QWidget*>(object), where, problems);
    }
    for (int i = 0; i < iface->childCount(); ++i)
        walk(iface->child(i), where, problems, depth + 1, hidden,
            inList || iface->role() == QAccessible::ComboBox);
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
