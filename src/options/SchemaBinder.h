#pragma once
// Binds the controls of an options page to the option store by their object names: a control
// named as a settings schema row's control edits that row's field, through the row's own
// conversion. A list gets the row's items; a change of the control writes the field at once; show()
// puts the store's values back into every bound control without writing anything. The kinds:
// check box (its three states, or two where the page asks for that), list, option button (the
// row's choice of its group), colour button (opens the colour picker and shows the colour on its
// face), text box, and a label that only shows a text set by the page's own picker.
//
// A page therefore only lays out its controls, names them and states its enabling rules; the
// options dialog's test checks that every option field has exactly one bound control.

#include <QObject>
#include <QString>
#include <vector>

class OptionPickers;
class OptionStore;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;
struct SettingsField;

class SchemaBinder : public QObject {
    Q_OBJECT
public:
    // pickers (not owned) opens the colour and path pickers; nullptr for a page with neither.
    SchemaBinder(OptionStore& store, OptionPickers* pickers, QWidget* page);

    // Binds every control under the page whose object name is the control name of an option
    // field. Throws std::logic_error, naming the control, for a control of a kind its row's form
    // does not take or a row bound twice: a page's mistake, found the first time the page opens.
    void bindControls();
    // Binds one control; also throws when no option field has its object name.
    void bind(QWidget* control);

    // Shows the store's values in every bound control, signals blocked; an option group with no
    // choice shows no button selected.
    void show() const;

    // The button opens pick (an OptionPickers picker) for the field of the bound text box path.
    using PathPicker = void (OptionPickers::*)(QString&, QLineEdit*);
    void pickWith(QPushButton* button, QLineEdit* path, PathPicker pick);
    // Writes text into the text field of a bound control and shows it (a label's text chosen by
    // the page's own picker).
    void setText(QWidget* control, const QString& text);

    // A check box that shows a greyed value as checked and takes only two states.
    static void keepTwoStates(QCheckBox* box);

    struct Binding {
        QWidget* control;
        const SettingsField* field;
    };
    // The bound controls with their rows, in the order they were bound.
    const std::vector<Binding>& bindings() const { return m_bindings; }

signals:
    // A bound control wrote its field (clicked, typed, picked): the page re-runs its rules.
    void edited();

private:
    const SettingsField& fieldOf(const QWidget* control) const;
    void showOne(const Binding& binding) const;
    void pickColour(QPushButton* button, const SettingsField& field);

    OptionStore& m_store;
    OptionPickers* m_pickers;
    QWidget* m_page;
    std::vector<Binding> m_bindings;
};
