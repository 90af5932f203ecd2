/*
 * Builds the controls of the options pages and shows stored values in them. The widget builders
 * return objects without a parent, and the layout a caller puts them in gives them an owner.
 * Showing a check box, a list or a text blocks the control's signals while it is set, so a
 * connected handler does not take the shown value for an edit; checkValue goes the other way, from
 * a control's state to a stored value. A property on the text box ties showPathEnd to showText, so
 * the box remembers which end of its path to show.
 */
#include "options/PageControls.h"

#include "platform/Colour.h"
#include "settings/OptionValues.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace optionpage {

namespace {

// A label that clicks its button, for the captions too long for one line of a button.
class ClickLabel : public QLabel {
public:
    ClickLabel(const QString& text, QAbstractButton* button)
        : QLabel(text)
        , m_button(button)
    {
        setWordWrap(true);
        setAccessibleName(text);
        setBuddy(button);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A release outside the label does nothing, so dragging off the caption cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
            && m_button->isEnabled())
            m_button->click();
        QLabel::mouseReleaseEvent(event);
    }

private:
    QAbstractButton* m_button;
};

} // namespace

QString indexed(const char* name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

QLabel* label(const QString& text, bool wrap)
{
    auto* l = new QLabel(text);
    l->setWordWrap(wrap);
    l->setAccessibleName(text);
    return l;
}

QGroupBox* frame(const QString& caption, const QString& description)
{
    auto* g = new QGroupBox(caption);
    g->setAccessibleName(caption);
    g->setAccessibleDescription(description);
    return g;
}

QVBoxLayout* column(QWidget* parent, int margin)
{
    auto* v = new QVBoxLayout(parent);
    v->setContentsMargins(margin, 2, margin, 4);
    v->setSpacing(3);
    return v;
}

QHBoxLayout* row()
{
    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    return h;
}

QPushButton* ellipsisButton(const QString& objectName, const QString& name, const QString& description)
{
    auto* b = named(new QPushButton(QStringLiteral("...")), objectName, name, description);
    b->setFixedSize(26, kRowHeight + 2);
    return b;
}

QPushButton* colourButton(const QString& objectName, const QString& name)
{
    auto* b = named(new QPushButton, objectName, name, QStringLiteral("押すと色を選ぶ画面が開きます"));
    b->setFlat(true);
    b->setFixedSize(44, kRowHeight);
    return b;
}

QComboBox* dropDownList(const QString& objectName, const QStringList& items, int width, const QString& name,
    const QString& description)
{
    auto* c = named(new QComboBox, objectName, name, description);
    c->addItems(items);
    c->setFixedWidth(width);
    return c;
}

// Alone in its own box the button has no siblings to exclude, since Qt's automatic exclusion works
// among children of one parent; the caller must put it in a QButtonGroup.
QWidget* wrappedRadio(QRadioButton* button, const QString& caption)
{
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    button->setAccessibleName(caption);
    line->addWidget(button, 0, Qt::AlignTop);
    line->addWidget(new ClickLabel(caption, button), 1);
    return box;
}

void showColour(QPushButton* button, qint32 colour)
{
    const QString shown = colorFromBgr(colour).name();
    button->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; border: 1px solid #404040; }").arg(shown));
    button->setAccessibleDescription(
        QStringLiteral("今の色は %1（赤・緑・青の16進）。押すと色を選ぶ画面が開きます").arg(shown.toUpper()));
}

void showCheck(QCheckBox* box, OptionValues::Check value)
{
    using Check = OptionValues::Check;
    const QSignalBlocker block(box);
    // The third state is open only while a greyed value is shown; after any other value a click
    // moves between unchecked and checked.
    box->setTristate(value == Check::Greyed);
    box->setCheckState(value == Check::Unchecked ? Qt::Unchecked
            : value == Check::Greyed             ? Qt::PartiallyChecked
                                                 : Qt::Checked);
}

void showListIndex(QComboBox* list, qint16 index)
{
    const QSignalBlocker block(list);
    // In a list of three items index 2 selects the last, while 3 or -2 becomes -1; the stored
    // number stays as it was.
    list->setCurrentIndex(index >= -1 && index < list->count() ? index : -1);
}

namespace {
const char* const kPathEnd = "fareboardPathEnd";
}

void showText(QLineEdit* edit, const QString& text)
{
    // Returning early leaves the cursor where it is when the store is shown again while its text
    // is being edited.
    if (edit->text() == text) return;
    const QSignalBlocker block(edit);
    edit->setText(text);
    const bool pathEnd = edit->property(kPathEnd).toBool();
    edit->setCursorPosition(pathEnd ? int(text.size()) : 0);
    // The tool tip is set by hand because the blocked textChanged does not reach the handler
    // showPathEnd connected.
    if (pathEnd) edit->setToolTip(text);
}

void showPathEnd(QLineEdit* edit)
{
    edit->setProperty(kPathEnd, true);
    edit->setToolTip(edit->text());
    edit->setCursorPosition(int(edit->text().size()));
    QObject::connect(
        edit, &QLineEdit::textChanged, edit, [edit](const QString& text) { edit->setToolTip(text); });
    // Only when editing ends, by Enter or loss of focus, does the cursor jump to the end; during
    // typing it stays with the user.
    QObject::connect(edit, &QLineEdit::editingFinished, edit,
        [edit] { edit->setCursorPosition(int(edit->text().size())); });
}

OptionValues::Check checkValue(int state)
{
    using Check = OptionValues::Check;
    return state == Qt::Checked         ? Check::Checked
        : state == Qt::PartiallyChecked ? Check::Greyed
                                        : Check::Unchecked;
}

} // namespace optionpage
