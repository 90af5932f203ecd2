// The binder of the options pages: a control named as an option field's row writes that field
// as it changes and shows it again, for each kind of control; a control it cannot bind is
// refused with its name; and on the dialog every option field has exactly one bound control.
#include "tests/support/OptionsFixtures.h"

#include "options/OptionPickers.h"
#include "options/OptionsDialog.h"
#include "options/PageControls.h"
#include "options/SchemaBinder.h"
#include "settings/OptionStore.h"
#include "settings/SettingsSchema.h"
#include "ticket/TicketPluginSelection.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

namespace {

using Check = OptionValues::Check;

// Declaration order matters here: pickers and binder are built from store and page, so both must
// stay declared above them, and page then also outlives them at teardown.
struct BinderFixture : ::testing::Test {
    OptionStore store;
    QWidget page;
    OptionPickers pickers {store, &page};
    FakeDialogs scripted;
    SchemaBinder binder {store, &pickers, &page};
    // Counts the binder's edited signals, which lets a test tell a change made by the user from
    // one that was merely shown.
    int edits = 0;

    void SetUp() override
    {
        pickers.setPickers(&scripted);
        QObject::connect(&binder, &SchemaBinder::edited, [this] { ++edits; });
    }
    // The page takes ownership through setParent, so tests never delete their widgets. The object
    // name is what the binder matches to an option field, so a control has to be added before
    // bindControls runs.
    template <typename W> W* add(const char* objectName, W* widget)
    {
        widget->setParent(&page);
        widget->setObjectName(QLatin1String(objectName));
        return widget;
    }
};

TEST_F(BinderFixture, ACheckBoxWritesAndShowsItsThreeStates)
{
    auto* bold = add("Check4", new QCheckBox);
    auto* preview = add("chkUseSeiriPrev", new QCheckBox);
    // Two check boxes cover the two ways a stored Greyed can be shown. This one is set to two
    // states before binding, while Check4 is left to show a partial tick.
    SchemaBinder::keepTwoStates(preview);
    binder.bindControls();
    ASSERT_EQ(binder.bindings().size(), 2u);

    // A fresh QCheckBox has two states, so the first click goes straight to checked. It takes on
    // the third state once it is shown partially checked, as in the last row below.
    bold->click();
    EXPECT_EQ(store.stopName.bold, Check::Checked);
    EXPECT_EQ(edits, 1);
    const struct {
        Check stored;
        Qt::CheckState shown; // by the three-state box
        bool twoStateChecked;
    } cases[] = {
        {Check::Unchecked, Qt::Unchecked, false},
        {Check::Checked, Qt::Checked, true},
        {Check::Greyed, Qt::PartiallyChecked, true},
    };
    for (const auto& c : cases) {
        store.stopName.bold = c.stored;
        store.ticketPreview.enabled = c.stored;
        binder.show();
        EXPECT_EQ(bold->checkState(), c.shown) << int(c.stored);
        EXPECT_EQ(preview->isChecked(), c.twoStateChecked) << int(c.stored);
        // The Greyed row is the telling one: the two-state box can only look checked, so a
        // write-back during show would turn the stored Greyed into Checked.
        EXPECT_EQ(store.ticketPreview.enabled, c.stored); // showing wrote nothing back
    }
    // Three rounds of show raised no edited signal; the count still holds the one real click.
    EXPECT_EQ(edits, 1);
    // Greyed shown, a click goes on as a three-state box does; the two-state box takes two.
    bold->click();
    // Qt's three-state cycle runs unchecked, partial, checked, so one click from partial lands on
    // checked.
    EXPECT_EQ(store.stopName.bold, Check::Checked);
    // The two-state box displays Greyed as checked, so the first click clears it and the second
    // sets it.
    preview->click();
    EXPECT_EQ(store.ticketPreview.enabled, Check::Unchecked);
    preview->click();
    EXPECT_EQ(store.ticketPreview.enabled, Check::Checked);
}

TEST_F(BinderFixture, AListGetsItsRowsItemsAndWritesAndShowsItsItem)
{
    auto* font = add("Combo3", new QComboBox);
    auto* column = add("Combo1", new QComboBox);
    binder.bindControls();
    EXPECT_EQ(font->count(), 5);
    EXPECT_EQ(font->itemText(1), QStringLiteral("明朝体"));
    EXPECT_EQ(column->count(), 150);
    // A combo box selects its first item when filled from empty, which would store item 0 if the
    // binder let that change through.
    EXPECT_EQ(store.stopName.font, OptionValues::SignFont::NoneSelected); // filling wrote nothing

    font->setCurrentIndex(2);
    EXPECT_EQ(store.stopName.font, OptionValues::SignFont::KanjiGothicRestMincho);
    // The last of the 150 items, since indexes run from 0 to 149.
    column->setCurrentIndex(149);
    EXPECT_EQ(store.sounds.stepping.column, 149);

    store.stopName.font = OptionValues::SignFont::NoneSelected;
    store.sounds.stepping.column = 7;
    binder.show();
    // NoneSelected corresponds to index -1, Qt's value for no current item.
    EXPECT_EQ(font->currentIndex(), -1);
    // The store holds the zero-based index while the items read from 1, so a stored 7 shows as
    // "8".
    EXPECT_EQ(column->currentText(), QStringLiteral("8"));
    // An index a settings file holds beyond the items shows no selection and stays stored.
    store.sounds.stepping.column = 150;
    binder.show();
    EXPECT_EQ(column->currentIndex(), -1);
    EXPECT_EQ(store.sounds.stepping.column, 150);
}

TEST_F(BinderFixture, OptionButtonsSelectTheirGroupsChoiceAndShowNoneSelected)
{
    auto* synchronous = add("Option6(0)", new QRadioButton);
    auto* asynchronous = add("Option6(1)", new QRadioButton);
    // Radio buttons in a QButtonGroup exclude each other through the group, so the binder has to
    // work with the group and not only with single buttons.
    auto* group = new QButtonGroup(&page);
    group->addButton(synchronous);
    group->addButton(asynchronous);
    binder.bindControls();
    using Playback = OptionValues::Playback;

    synchronous->click();
    EXPECT_EQ(store.sounds.stepping.playback, Playback::Synchronous);
    asynchronous->click();
    EXPECT_EQ(store.sounds.stepping.playback, Playback::Asynchronous);

    store.sounds.stepping.playback = Playback::NoneSelected; // a short settings file
    binder.show();
    // An exclusive group ignores an attempt to uncheck its checked button, so showing no choice
    // means lifting the exclusivity for a moment. The check on exclusive() below makes sure it is
    // put back; otherwise both buttons could later be on together.
    EXPECT_FALSE(synchronous->isChecked());
    EXPECT_FALSE(asynchronous->isChecked());
    EXPECT_TRUE(group->exclusive());
    store.sounds.stepping.playback = Playback::Synchronous;
    binder.show();
    EXPECT_TRUE(synchronous->isChecked());
    EXPECT_FALSE(asynchronous->isChecked());
    EXPECT_EQ(store.sounds.stepping.playback, Playback::Synchronous);
}

TEST_F(BinderFixture, AColourButtonPicksFromItsFieldAndShowsTheColourOnItsFace)
{
    auto* back = add("Command9(0)", new QPushButton);
    binder.bindControls();
    // Answers for two clicks: the first picks a colour, the second, nullopt, plays a cancelled
    // picker.
    scripted.colours = {0x00445566, std::nullopt};
    back->click();
    ASSERT_EQ(scripted.calls.size(), 1u);
    EXPECT_EQ(scripted.calls[0].title, QString::number(0x00808080)); // started from the stored colour
    EXPECT_EQ(store.stopName.backColour, 0x00445566);
    // Red sits in the lowest byte of the stored number, so 0x00445566 has red 66, green 55 and
    // blue 44, and the style sheet's red-first form is #665544.
    EXPECT_NE(back->styleSheet().indexOf(QStringLiteral("#665544")), -1);
    EXPECT_EQ(edits, 1);
    back->click(); // cancelled
    EXPECT_EQ(store.stopName.backColour, 0x00445566);
    // Cancelling neither changes the field nor counts as an edit.
    EXPECT_EQ(edits, 1);

    store.stopName.backColour = 0x00010203;
    binder.show();
    // The colour is also given in words to assistive tools, and show must refresh that text too:
    // 0x00010203 becomes #030201.
    EXPECT_NE(back->accessibleDescription().indexOf(QStringLiteral("#030201")), -1);
}

TEST_F(BinderFixture, ATextBoxWritesAsTypedAndAPickerOrALabelThroughTheRow)
{
    auto* folder = add("Text2(0)", new QLineEdit);
    auto* pick = add("Command3(0)", new QPushButton);
    auto* date = add("Label10", new QLabel);
    binder.bindControls();
    ASSERT_EQ(binder.bindings().size(), 2u); // the picker button is no field's control
    // The button is tied to the text box, not to a field. The picked path goes into the box, and
    // the box's own binding carries it to the store.
    binder.pickWith(pick, folder, &OptionPickers::pickFolder);

    folder->insert(QStringLiteral("/srv"));
    EXPECT_EQ(store.folders.fares, QStringLiteral("/srv"));
    scripted.paths = {QStringLiteral("/srv/運賃")};
    pick->click();
    EXPECT_EQ(store.folders.fares, QStringLiteral("/srv/運賃"));
    EXPECT_EQ(folder->text(), QStringLiteral("/srv/運賃"));
    // A user cannot type into a label, so setText stores the value and shows it in one call.
    binder.setText(date, QStringLiteral("2009/04/05"));
    EXPECT_EQ(store.ticketPreview.fixedDate, QStringLiteral("2009/04/05"));
    EXPECT_EQ(date->text(), QStringLiteral("2009/04/05"));

    store.folders.fares = QStringLiteral("/data");
    store.ticketPreview.fixedDate = QStringLiteral("2020/01/01");
    binder.show();
    EXPECT_EQ(folder->text(), QStringLiteral("/data"));
    EXPECT_EQ(date->text(), QStringLiteral("2020/01/01"));
}

TEST_F(BinderFixture, AControlItCannotBindIsRefusedWithItsName)
{
    // The first two names lead to no option field at all; the last two lead to a field whose kind
    // does not fit the control. The message must name the control and say which of the two it was.
    const struct {
        const char* name;
        QWidget* control;
        const char* why;
    } cases[] = {
        {"Command3(0)", new QLineEdit, "no option field"}, // a picker button's name
        {"frmCtl.Check2", new QCheckBox, "no option field"}, // kept with the console, not an option
        {"Check1", new QComboBox, "not of the kind"}, // a check box's field on a list
        {"Text2(1)", new QCheckBox, "not of the kind"},
    };
    for (const auto& c : cases) {
        add(c.name, c.control);
        try {
            binder.bind(c.control);
            // Reached only when bind did not throw, so a wrongly accepted control fails the test
            // by name.
            ADD_FAILURE() << c.name << " was bound";
        } catch (const std::logic_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.name), std::string::npos) << what;
            EXPECT_NE(what.find(c.why), std::string::npos) << what;
        }
    }
    // A refusal must leave no half-made binding behind.
    EXPECT_TRUE(binder.bindings().empty());
    // One field, two controls.
    binder.bind(add("Check4", new QCheckBox));
    auto* again = add("Check4", new QCheckBox);
    EXPECT_THROW(binder.bind(again), std::logic_error);
    // The refused second control has the right name but no binding, so writing through it fails as
    // well.
    EXPECT_THROW(binder.setText(again, QString()), std::logic_error); // not bound
}

TEST(SchemaBinderOnTheDialog, EveryOptionFieldHasExactlyOneBoundControlOfItsName)
{
    OptionStore store;
    ticket::PluginCache plugins;
    TicketPluginSelection plugin {plugins};
    OptionsDialog dialog(store, plugin);

    // Fields are keyed by address, which works because the bindings point at the same entries that
    // settingsschema::fields() returns.
    std::map<const SettingsField*, std::vector<QWidget*>> controlsOf;
    const auto binders = dialog.findChildren<SchemaBinder*>();
    EXPECT_EQ(binders.size(), OptionsDialog::kPageCount);
    for (const SchemaBinder* binder : binders) {
        for (const SchemaBinder::Binding& b : binder->bindings()) {
            EXPECT_EQ(b.control->objectName(), b.field->name());
            EXPECT_TRUE(dialog.isAncestorOf(b.control)) << b.field->name().toStdString();
            controlsOf[b.field].push_back(b.control);
        }
    }
    for (const SettingsField& f : settingsschema::fields()) {
        // The fields the option restore sets are the option store's, each edited on a page.
        EXPECT_EQ(f.isOption(), f.step != SettingsField::Step::WithItsRecord) << f.name().toStdString();
        if (f.isOption()) {
            // Looking up a field with no control adds an empty list, so a forgotten field is
            // reported as size 0 instead of being passed over.
            EXPECT_EQ(controlsOf[&f].size(), 1u) << f.name().toStdString();
        }
    }
    // And no control of the dialog carries an option field's name without being bound to it.
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        const auto i = settingsschema::indexOf(w->objectName().toStdString());
        // Skips widgets whose name is not in the schema and those whose field is not an option,
        // such as settings kept outside the dialog.
        if (!i || !settingsschema::fields()[*i].isOption()) continue;
        const auto& bound = controlsOf[&settingsschema::fields()[*i]];
        EXPECT_NE(std::find(bound.begin(), bound.end(), w), bound.end()) << w->objectName().toStdString();
    }
}

} // namespace
