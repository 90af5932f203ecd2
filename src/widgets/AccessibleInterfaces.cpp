#include "widgets/AccessibleInterfaces.h"

#include "platform/AccessibleValue.h"
#include "widgets/RadioGroup.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QVariant>
#include <algorithm>

namespace {

constexpr const char* kReversedLeft = "fbReversedLeftValue";

// Static text whose value is the widget's shown value; the value is its text as well, which is
// what screen readers read of static text.
class ShownValueAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ShownValueAccessible(QWidget* w)
        : QAccessibleWidget(w, QAccessible::StaticText)
    {
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return shown();
        return QAccessibleWidget::text(t);
    }

    // Read-only text: no selection, no cursor, no geometry per character.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    QString text(int startOffset, int endOffset) const override
    {
        return shown().mid(startOffset, std::max(0, endOffset - startOffset));
    }
    int characterCount() const override { return int(shown().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    QString shown() const { return accessiblevalue::of(widget()); }
};

// A slider whose value, range and steps are those it shows.
class ReversedBarAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ReversedBarAccessible(QScrollBar* bar)
        : QAccessibleWidget(bar, QAccessible::Slider)
    {
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return QString::number(shown(bar()->value()));
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return shown(bar()->value()); }
    // The bar holds the value to its range.
    void setCurrentValue(const QVariant& value) override { bar()->setValue(left() - value.toInt()); }
    QVariant maximumValue() const override { return shown(bar()->minimum()); }
    QVariant minimumValue() const override { return shown(bar()->maximum()); }
    QVariant minimumStepSize() const override { return bar()->singleStep(); }

private:
    QScrollBar* bar() const { return static_cast<QScrollBar*>(widget()); }
    int left() const { return bar()->property(kReversedLeft).toInt(); }
    int shown(int position) const { return left() - position; }
};

// A button of a group of choices (RadioGroup.h): a radio button, checked or not, that its press
// and toggle actions choose as a click does.
class ChoiceAccessible final : public QAccessibleWidget {
public:
    explicit ChoiceAccessible(QAbstractButton* b)
        : QAccessibleWidget(b, QAccessible::RadioButton)
    {
    }
    QAccessible::State state() const override
    {
        QAccessible::State st = QAccessibleWidget::state();
        st.checkable = true;
        st.checked = button()->isChecked();
        return st;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return button()->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction(), toggleAction(), setFocusAction()}; }
    QString localizedActionDescription(const QString& name) const override
    {
        if (name == pressAction() || name == toggleAction()) return QStringLiteral("これを選びます");
        return QAccessibleWidget::localizedActionDescription(name);
    }
    void doAction(const QString& name) override
    {
        if (!widget()->isEnabled()) return;
        if (name == pressAction() || name == toggleAction()) {
            button()->click();
        } else if (name == setFocusAction()) {
            widget()->setFocus(Qt::OtherFocusReason);
        }
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

// A drop-down list that a screen reader names by its accessible name (Qt's own names a list on
// Unix by its current item, so a list of numbers is heard as "1"), with its current item as its
// value and its pop-up list (and edit field) as children.
class NamedComboAccessible final : public QAccessibleWidget {
public:
    explicit NamedComboAccessible(QComboBox* c)
        : QAccessibleWidget(c, QAccessible::ComboBox)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return combo()->currentText();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return combo()->lineEdit() != nullptr ? 2 : 1; }
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0) return QAccessible::queryAccessibleInterface(combo()->view());
        if (index == 1 && combo()->lineEdit() != nullptr)
            return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child == nullptr) return -1;
        if (child->object() == combo()->view()) return 0;
        if (combo()->lineEdit() != nullptr && child->object() == combo()->lineEdit()) return 1;
        return -1;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction(), setFocusAction()}; }
    QString localizedActionDescription(const QString& name) const override
    {
        if (name == showMenuAction() || name == pressAction()) return QStringLiteral("一覧を開きます");
        return QAccessibleWidget::localizedActionDescription(name);
    }
    void doAction(const QString& name) override
    {
        if (name == showMenuAction() || name == pressAction()) {
            if (combo()->view()->isVisible())
                combo()->hidePopup();
            else if (combo()->isEnabled())
                combo()->showPopup();
        } else if (name == setFocusAction()) {
            widget()->setFocus(Qt::OtherFocusReason);
        }
    }

private:
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* programInterface(const QString& className, QObject* object)
{
    Q_UNUSED(className);
    auto* w = qobject_cast<QWidget*>(object);
    if (w == nullptr) return nullptr;
    if (auto* bar = qobject_cast<QScrollBar*>(w); bar && bar->property(kReversedLeft).isValid())
        return new ReversedBarAccessible(bar);
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && radiogroup::isChoice(b))
        return new ChoiceAccessible(b);
    if (accessiblevalue::has(w)) return new ShownValueAccessible(w);
    if (auto* c = qobject_cast<QComboBox*>(w)) return new NamedComboAccessible(c);
    return nullptr;
}

} // namespace

namespace accessiblevalue {

void installInterfaces()
{
    static bool installed = false; // the factory list is the application's, installed once
    if (installed) return;
    installed = true;
    QAccessible::installFactory(programInterface);
}

void markReversed(QScrollBar* bar, int leftValue)
{
    bar->setProperty(kReversedLeft, leftValue);
    forgetInterface(bar);
}

} // namespace accessiblevalue
