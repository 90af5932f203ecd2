/*
 * Keeps a page's controls and the option store in step through a list of control and schema row
 * pairs. bind finds the row by the control's object name and connects the control, so an edit
 * writes the field first and emits edited afterwards. show runs the other way, from the store to
 * the bound controls, and emits nothing. Both directions pick the kind of control by qobject_cast,
 * so a new kind needs a branch in fits, bind and showOne. Object names must be set before binding,
 * and pickWith and setText take only controls that are already bound.
 */
#include "options/SchemaBinder.h"

#include "options/OptionPickers.h"
#include "options/PageControls.h"
#include "platform/AccessibleValue.h"
#include "settings/OptionStore.h"
#include "settings/SettingsSchema.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>
#include <stdexcept>

using namespace optionpage;
using Form = SettingsField::Form;

namespace {

const char* const kTwoStates = "fareboardTwoStates";

// The option fields by control name.
const QHash<QString, const SettingsField*>& optionFields()
{
    // Built on first use and kept for the run; the values point into the schema's own table. If
    // two option rows had the same name, the later one would replace the earlier.
    static const QHash<QString, const SettingsField*> byName = [] {
        QHash<QString, const SettingsField*> out;
        for (const SettingsField& f : settingsschema::fields()) {
            if (f.isOption()) out.insert(f.name(), &f);
        }
        return out;
    }();
    return byName;
}

[[noreturn]] void refuse(const QWidget* control, const char* why)
{
    throw std::logic_error(QStringLiteral("options page control %1: %2")
                               .arg(control->objectName(), QLatin1String(why))
                               .toStdString());
}

// Whether the control is of the kind the field's form takes.
bool fits(const QWidget* control, Form form)
{
    switch (form) {
    case Form::Check:
        return qobject_cast<const QCheckBox*>(control) != nullptr;
    case Form::Index:
        return qobject_cast<const QComboBox*>(control) != nullptr;
    case Form::Option:
        return qobject_cast<const QRadioButton*>(control) != nullptr;
    case Form::Colour:
        return qobject_cast<const QPushButton*>(control) != nullptr;
    case Form::Text:
        return qobject_cast<const QLineEdit*>(control) != nullptr
            || qobject_cast<const QLabel*>(control) != nullptr;
    case Form::Integer:
    case Form::Long:
        return false;
    }
    return false;
}

// A check box state as the field's stored number: 0 unchecked, 1 checked, 2 greyed.
qint32 checkNumber(const QCheckBox* box, int state)
{
    if (box->property(kTwoStates).toBool()) return state == Qt::Unchecked ? 0 : 1;
    return static_cast<qint32>(checkValue(state));
}

} // namespace

// The page is the QObject parent, so the binder goes with it; the store is held by reference and
// must outlive both.
SchemaBinder::SchemaBinder(OptionStore& store, OptionPickers* pickers, QWidget* page)
    : QObject(page)
    , m_store(store)
    , m_pickers(pickers)
    , m_page(page)
{
}

void SchemaBinder::bindControls()
{
    const auto& byName = optionFields();
    // The search goes through all levels under the page, so controls in frames and stacked pages
    // are found if they are already placed there. Unlike bind, it passes over names the schema
    // does not know.
    for (QWidget* w : m_page->findChildren<QWidget*>()) {
        if (byName.contains(w->objectName())) bind(w);
    }
}

void SchemaBinder::bind(QWidget* control)
{
    const SettingsField* field = optionFields().value(control->objectName());
    if (!field) refuse(control, "no option field has this name");
    if (!fits(control, field->form)) refuse(control, "the control is not of the kind its field takes");
    // Two controls for one field would drift apart, since an edit of one does not show itself in
    // the other.
    const bool bound = std::any_of(
        m_bindings.begin(), m_bindings.end(), [field](const Binding& b) { return b.field == field; });
    if (bound) refuse(control, "its field is bound already");
    m_bindings.push_back({control, field});
    // The lambdas keep the row by pointer: it lives in the schema's table for the whole run.
    const SettingsField* f = field;

    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        connect(box, &QCheckBox::stateChanged, this, [this, box, f](int state) {
            f->setNumber(m_store, checkNumber(box, state));
            emit edited();
        });
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        // Filling an empty list moves its index from -1 to 0; the blocker and the later connection
        // keep that from being written as a choice.
        const QSignalBlocker block(list);
        list->addItems(f->itemList());
        list->setCurrentIndex(0);
        connect(list, &QComboBox::currentIndexChanged, this, [this, f](int index) {
            f->setNumber(m_store, index);
            emit edited();
        });
    } else if (auto* option = qobject_cast<QRadioButton*>(control)) {
        // Choosing another button toggles two of them: the old one passes 0 and the new one -1,
        // and edited is emitted for each, so a page's rules can run between the two writes.
        connect(option, &QRadioButton::toggled, this, [this, f](bool on) {
            f->setNumber(m_store, on ? -1 : 0);
            emit edited();
        });
    } else if (auto* colour = qobject_cast<QPushButton*>(control)) {
        connect(colour, &QPushButton::clicked, this, [this, colour, f] { pickColour(colour, *f); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // Typed, pasted or set through assistive technology; what show() puts there comes with
        // signals blocked.
        connect(edit, &QLineEdit::textChanged, this, [this, f](const QString& text) {
            f->textIn(m_store) = text;
            emit edited();
        });
    }
}

void SchemaBinder::show() const
{
    // A group with no choice shows no button checked, which an exclusive group refuses.
    std::vector<QButtonGroup*> groups;
    std::vector<QAbstractButton*> autoExclusive;
    for (const Binding& b : m_bindings) {
        auto* option = qobject_cast<QRadioButton*>(b.control);
        if (!option) continue;
        // Lifting the exclusion also keeps a shown button from unchecking its neighbour, whose
        // signals are not blocked at that moment and whose toggled would write 0 to the store.
        if (QButtonGroup* g = option->group()) {
            if (std::find(groups.begin(), groups.end(), g) == groups.end() && g->exclusive()) {
                groups.push_back(g);
                g->setExclusive(false);
            }
        } else if (option->autoExclusive()) {
            autoExclusive.push_back(option);
            option->setAutoExclusive(false);
        }
    }
    for (const Binding& b : m_bindings)
        showOne(b);
    for (QButtonGroup* g : groups)
        g->setExclusive(true);
    for (QAbstractButton* option : autoExclusive)
        option->setAutoExclusive(true);
}

void SchemaBinder::showOne(const Binding& binding) const
{
    const SettingsField& f = *binding.field;
    QWidget* const control = binding.control;
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        const auto value = static_cast<OptionValues::Check>(f.number(m_store));
        if (box->property(kTwoStates).toBool()) {
            const QSignalBlocker block(box);
            box->setChecked(OptionValues::isChecked(value));
        } else {
            showCheck(box, value);
        }
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        showListIndex(list, static_cast<qint16>(f.number(m_store)));
    } else if (auto* option = qobject_cast<QRadioButton*>(control)) {
        const QSignalBlocker block(option);
        option->setChecked(f.number(m_store) != 0);
    } else if (auto* colour = qobject_cast<QPushButton*>(control)) {
        showColour(colour, f.number(m_store));
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        showText(edit, f.textIn(m_store));
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        const QString& text = f.textIn(m_store);
        label->setText(text);
        accessiblevalue::set(label, text);
    }
}

const SettingsField& SchemaBinder::fieldOf(const QWidget* control) const
{
    const auto it = std::find_if(
        m_bindings.begin(), m_bindings.end(), [control](const Binding& b) { return b.control == control; });
    if (it == m_bindings.end()) refuse(control, "the control is not bound");
    // The reference leads to the schema row, not into m_bindings, so it stays valid when further
    // controls are bound.
    return *it->field;
}

void SchemaBinder::pickColour(QPushButton* button, const SettingsField& field)
{
    if (!m_pickers) refuse(button, "the page has no colour picker");
    qint32 colour = field.number(m_store);
    // The picker works on a copy, so a cancelled choice leaves store and button face as they were.
    if (!m_pickers->chooseColour(colour)) return;
    field.setNumber(m_store, colour);
    showColour(button, colour);
    emit edited();
}

void SchemaBinder::pickWith(QPushButton* button, QLineEdit* path, PathPicker pick)
{
    if (!m_pickers) refuse(button, "the page has no path picker");
    // The row lives in the schema's table for the whole run: the lambda keeps a pointer to it
    // (a reference captured by reference would be the local one, gone when this returns).
    const SettingsField* f = &fieldOf(path);
    connect(button, &QPushButton::clicked, this, [this, path, pick, f] {
        // The field's text first, then the call through the member pointer: in one expression
        // GCC's address sanitizer reported a read of a stale stack slot here.
        QString& text = f->textIn(m_store);
        OptionPickers* pickers = m_pickers;
        (pickers->*pick)(text, path);
        // The picker returns nothing, so edited follows even when no file was chosen; slots must
        // bear being run without a change.
        emit edited();
    });
}

void SchemaBinder::setText(QWidget* control, const QString& text)
{
    const Binding binding {control, &fieldOf(control)};
    binding.field->textIn(m_store) = text;
    // showOne reads the store, so the text must be written before; a text box is set with its
    // signals blocked and edited comes once.
    showOne(binding);
    emit edited();
}

void SchemaBinder::keepTwoStates(QCheckBox* box)
{
    // Read by checkNumber and showOne. A stored 2 shows as checked and stays 2 until a click,
    // since showing writes nothing; the click then stores 0.
    box->setProperty(kTwoStates, true);
}
