// The ticket-preview page: property lines, choosing, rejecting, cancelling and clearing a
// plug-in, the preview switch and the fixed date, against a fake console.

#include "options/TicketPreviewPage.h"
#include "options/OptionPickers.h"
#include "platform/Clock.h"
#include "settings/OptionStore.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/OptionsFixtures.h"
#include "tests/support/PluginFixture.h"
#include "ticket/PluginCache.h"
#include "ticket/TicketConsole.h"
#include "ticket/TicketPluginSelection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using DateMode = OptionStore::TicketDateMode;

// Two overloads, because the page hands out its list as a pointer while the fake console holds its
// combo box as a member.
QStringList items(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

QStringList items(const QComboBox& combo)
{
    QStringList names;
    for (int i = 0; i < combo.count(); ++i)
        names << combo.itemText(i);
    return names;
}

// The smaller plug-in: no barcode and no companies, hence six property lines. The last two
// arguments are the width and height the console's preview takes, here 110 by 200.
const QByteArray kPlain
    = pluginJson(R"("prints":{"date":true,"stopName":true},"notes":"普通券",)", "[]", 110, 200);
// The larger plug-in: a barcode, which brings the property list to ten lines, three companies for
// the console's list, and a preview of 130 by 260.
const QByteArray kFull = pluginJson(
    R"("prints":{"date":true,"time":true,"route":true,"stopName":true},
       "barcode":{"count":1,"routeScheme":"routeAndReturn","routeMax":999,"stopMin":1,"stopMax":99},
       "companies":["甲交通","乙交通","丙交通"],"notes":"全部入り",)",
    "[]", 130, 260);

// The page is built from store, plugin and pickers, so it must stay below them. The two references
// at the end look into dialogs and need it declared first.
struct PageFixture : ::testing::Test {
    OptionStore store;
    FakeTicketConsole console;
    ticket::PluginCache plugins;
    TicketPluginSelection plugin {plugins};
    FakeDialogs dialogs;
    OptionPickers pickers {store, nullptr};
    TicketPreviewPage page {store, plugin, pickers};
    PluginFiles files;
    // The plug-in file picker's calls and the boxes shown ("title|text", the icon's name before).
    const std::vector<FakeDialogs::Call>& pickerCalls = dialogs.calls;
    const QStringList& errors = dialogs.messages;

    void SetUp() override
    {
        pickers.setPickers(&dialogs);
        // The page is built without the console, so this call is what carries a selection to the
        // console's preview size and company list. Without it the console checks below would see
        // no change.
        ticket::followSelection(plugin, console);
    }
    // The plug-in frame, and so its buttons, can only be used while the preview is on.
    void choose(const QString& path)
    {
        // click() does nothing on a disabled button, so the preview is switched on first, and only
        // if it is off, since another click would switch it off again.
        if (!page.previewEnabledCheck()->isChecked()) page.previewEnabledCheck()->click();
        // Queues the picker's answer for the click that follows; an empty path stands for a
        // cancelled picker.
        dialogs.paths.push_back(path);
        page.choosePluginButton()->click();
    }
    // Gives an empty string when no picker was opened, so a missing call fails the comparison
    // instead of reading back() of an empty vector.
    QString pickerTitle() const { return pickerCalls.empty() ? QString() : pickerCalls.back().title; }
    QString pickerFilter() const { return pickerCalls.empty() ? QString() : pickerCalls.back().filter; }
};

} // namespace

TEST(TicketPreviewPageLines, WithoutBarcodeSixLines)
{
    // Value-initialised to zero, so each flag not set below reads as not possible.
    ticket::PluginInfo info {};
    info.printsDate = 1;
    info.printsStopName = 1;
    info.printsTime = 2; // only exactly 1 counts
    EXPECT_EQ(TicketPreviewPage::propertyLines(info),
        QStringList({u"日付の印字 ---> 可能"_s, u"時刻の印字 ---> 不可"_s, u"系統番号の印字 ---> 不可"_s,
            u"停名の印字 ---> 可能"_s, u"バーコード印字 ---> 不可"_s, u"社名切り替え:---> 不可"_s}));
}

// A barcode puts four more lines between the barcode line and the company line: count, scheme,
// route range and stop range. Five before, four added and one after make ten.
TEST(TicketPreviewPageLines, WithBarcodeTenLines)
{
    ticket::PluginInfo info {};
    info.printsBarcode = 1;
    info.barcodeCount = 2;
    info.barcodeRouteScheme = 2;
    // Only the upper end of the route range is set here; the line starts at 1 with no field
    // supplying it, unlike the stop range, which has both ends.
    info.routeMax = 999;
    info.stopMin = 1;
    info.stopMax = 99;
    info.switchableCompanies = 3;
    EXPECT_EQ(TicketPreviewPage::propertyLines(info),
        QStringList({u"日付の印字 ---> 不可"_s, u"時刻の印字 ---> 不可"_s, u"系統番号の印字 ---> 不可"_s,
            u"停名の印字 ---> 不可"_s, u"バーコード印字 ---> 可能"_s, u"バーコード本数 ---> 2"_s,
            u"バーコード系統方式 ---> 系統番号＋往復フラグ"_s, u"設定可能な系統範囲 ---> 1 ～ 999"_s,
            u"停留所認識範囲 ---> 1 ～ 99"_s, u"社名切り替え:---> 可能"_s}));
}

TEST(TicketPreviewPageLines, SchemeAndCompanyValues)
{
    struct Case {
        qint32 mode;
        const char* scheme;
    };
    // Scheme 1 alone reads as serial numbering. The values 0, 2 and -1 share the route-and-return
    // wording, so an unknown number still gives a line.
    for (const Case& c : {Case {1, "---> 連番式"}, Case {0, "---> 系統番号＋往復フラグ"},
             Case {2, "---> 系統番号＋往復フラグ"}, Case {-1, "---> 系統番号＋往復フラグ"}}) {
        ticket::PluginInfo info {};
        info.printsBarcode = 1;
        // Index 6 is the scheme line, which exists only with printsBarcode set, so at(6) needs
        // that flag.
        info.barcodeRouteScheme = c.mode;
        EXPECT_EQ(TicketPreviewPage::propertyLines(info).at(6),
            u"バーコード系統方式 "_s + QString::fromUtf8(c.scheme))
            << c.mode;
    }
    // Any count above zero means switchable, and -1 reads as not possible like 0. The company line
    // comes last with or without a barcode, hence last().
    for (const auto& [corp, line] :
        {std::pair {0, "社名切り替え:---> 不可"}, std::pair {1, "社名切り替え:---> 可能"},
            std::pair {3, "社名切り替え:---> 可能"}, std::pair {-1, "社名切り替え:---> 不可"}}) {
        ticket::PluginInfo info {};
        info.switchableCompanies = corp;
        EXPECT_EQ(TicketPreviewPage::propertyLines(info).last(), QString::fromUtf8(line)) << corp;
    }
    // The range is printed as it stands, with no clamping or reordering, so -5 to 0 appears
    // unchanged.
    ticket::PluginInfo negative {};
    negative.printsBarcode = 1;
    negative.stopMin = -5;
    negative.stopMax = 0;
    EXPECT_EQ(TicketPreviewPage::propertyLines(negative).at(8), u"停留所認識範囲 ---> -5 ～ 0"_s);
}

TEST_F(PageFixture, LoadPluginFillsPropertiesNotesPreviewAndCompanies)
{
    // An entry already in the list shows whether a selection replaces the companies or adds to
    // them.
    console.list.addItem(u"前の社名"_s);
    const QString path = files.write(u"full.4RI"_s, kFull);
    EXPECT_TRUE(plugin.select(path));
    EXPECT_EQ(page.pluginPropertiesList()->count(), 10);
    EXPECT_EQ(
        page.pluginPropertiesList()->item(6)->text(), u"バーコード系統方式 ---> 系統番号＋往復フラグ"_s);
    EXPECT_EQ(page.pluginNotesEdit()->toPlainText(), u"全部入り"_s);
    EXPECT_EQ(console.preview, QSize(130, 260));
    // a selection adds; emptying the list first is the choose button's business.
    EXPECT_EQ(items(console.list), QStringList({u"前の社名"_s, u"甲交通"_s, u"乙交通"_s, u"丙交通"_s}));
    EXPECT_TRUE(page.pluginPathEdit()->text().isEmpty()); // selecting does not set the path
}

TEST_F(PageFixture, PluginWithoutCompaniesLeavesTheListAsItWas)
{
    console.list.addItems({u"甲"_s, u"乙"_s});
    EXPECT_TRUE(plugin.select(files.write(u"plain.4RI"_s, kPlain)));
    EXPECT_EQ(page.pluginPropertiesList()->count(), 6);
    EXPECT_EQ(page.pluginPropertiesList()->item(5)->text(), u"社名切り替え:---> 不可"_s);
    EXPECT_EQ(items(console.list), QStringList({u"甲"_s, u"乙"_s}));
    EXPECT_EQ(console.preview, QSize(110, 200));
}

TEST_F(PageFixture, LoadPluginRefusesEmptyAndRejectedPathsAndChangesNothing)
{
    // A good plug-in goes in first, so that there are lines, notes and a preview for a refusal to
    // damage.
    ASSERT_TRUE(plugin.select(files.write(u"plain.4RI"_s, kPlain)));
    const QStringList lines = items(page.pluginPropertiesList());
    // A marker size that neither plug-in has. Left at 110 by 200, a needless second update with
    // the same size would go unnoticed.
    console.preview = QSize(1, 1);
    // Three kinds of refusal: no path at all, a file cut off in the middle of its JSON, and a name
    // for which no file was written.
    for (const QString& path :
        {QString(), files.write(u"bad.4RI"_s, "{\"format\":"), files.path(u"missing.4RI"_s)}) {
        EXPECT_FALSE(plugin.select(path));
        EXPECT_EQ(items(page.pluginPropertiesList()), lines);
        EXPECT_EQ(page.pluginNotesEdit()->toPlainText(), u"普通券"_s);
        EXPECT_EQ(console.preview, QSize(1, 1));
    }
}

TEST_F(PageFixture, ChooseAGoodPluginTakesItsPath)
{
    console.list.addItem(u"古い社名"_s);
    const QString path = files.write(u"full.4RI"_s, kFull);
    choose(path);
    EXPECT_EQ(pickerTitle(), u"プラグインの選択"_s);
    // The filter is a description and a pattern, each ended by a NUL, with one more NUL closing
    // the list. The NULs are part of the string, so the comparison covers them too.
    EXPECT_EQ(pickerFilter(), u"整理券プラグイン(*.4RI)"_s + QChar(0) + u"*.4RI"_s + QChar(0) + QChar(0));
    EXPECT_EQ(page.pluginPathEdit()->text(), path);
    EXPECT_EQ(store.ticketPreview.pluginPath, path);
    // The old entry is gone because the choose button empties the list before the plug-in's three
    // names are added.
    EXPECT_EQ(items(console.list), QStringList({u"甲交通"_s, u"乙交通"_s, u"丙交通"_s}));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(PageFixture, RejectedFileAfterAGoodOneKeepsTheGoodOneButEmptiesCompanies)
{
    const QString good = files.write(u"full.4RI"_s, kFull);
    choose(good);
    const QStringList lines = items(page.pluginPropertiesList());
    // The list is emptied once a file has been picked and before it proves usable, so a rejected
    // file costs the companies while path, lines, notes and preview stay.
    choose(files.write(u"broken.4RI"_s, "not a plug-in"));
    EXPECT_EQ(errors,
        QStringList(
            {u"critical プラグインロードエラー|指定したファイルはプラグインでないか、内容が不正です"_s}));
    // The message box belongs to the page, so it opens over the options and not as a window of its
    // own.
    EXPECT_EQ(dialogs.owners, std::vector<QWidget*> {&page});
    EXPECT_EQ(page.pluginPathEdit()->text(), good);
    EXPECT_EQ(store.ticketPreview.pluginPath, good);
    EXPECT_EQ(items(page.pluginPropertiesList()), lines);
    EXPECT_EQ(page.pluginNotesEdit()->toPlainText(), u"全部入り"_s);
    EXPECT_EQ(console.list.count(), 0);
    EXPECT_EQ(console.preview, QSize(130, 260));
}

TEST_F(PageFixture, CancelKeepsEverything)
{
    const QString good = files.write(u"full.4RI"_s, kFull);
    choose(good);
    choose(QString());
    // The picker did open a second time, so what follows tests a real cancel and not a click that
    // never arrived.
    EXPECT_EQ(pickerCalls.size(), 2u);
    EXPECT_EQ(page.pluginPathEdit()->text(), good);
    EXPECT_EQ(page.pluginPropertiesList()->count(), 10);
    // The three companies survive, so the list may be emptied only after the picker has returned a
    // path.
    EXPECT_EQ(console.list.count(), 3);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(PageFixture, ClearEmptiesPathPropertiesAndNotesOnly)
{
    choose(files.write(u"full.4RI"_s, kFull));
    page.clearPluginButton()->click();
    EXPECT_TRUE(page.pluginPathEdit()->text().isEmpty());
    EXPECT_TRUE(store.ticketPreview.pluginPath.isEmpty());
    EXPECT_TRUE(page.pluginNotesEdit()->toPlainText().isEmpty());
    EXPECT_EQ(page.pluginPropertiesList()->count(), 0);
    EXPECT_EQ(store.ticketPreview.enabled, OptionValues::Check::Checked);
    EXPECT_TRUE(page.previewEnabledCheck()->isChecked());
    // Clearing stays within the page: the console keeps the companies and preview size of the
    // plug-in that was chosen, and the preview stays on.
    EXPECT_EQ(console.list.count(), 3);
    EXPECT_EQ(console.preview, QSize(130, 260));
}

TEST_F(PageFixture, PreviewSwitchShowsAndEnablesBothFramesExactlyWhileChecked)
{
    // Uses isHidden instead of isVisible because the page itself is never shown here, and
    // isVisible would be false for its children whatever the switch says.
    const auto frames = [&] {
        return std::array {!page.pluginFrame()->isHidden(), page.pluginFrame()->isEnabled(),
            !page.dateFrame()->isHidden(), page.dateFrame()->isEnabled()};
    };
    EXPECT_EQ(frames(), (std::array {false, false, false, false}));
    page.previewEnabledCheck()->click();
    EXPECT_EQ(store.ticketPreview.enabled, OptionValues::Check::Checked);
    EXPECT_EQ(frames(), (std::array {true, true, true, true}));
    page.previewEnabledCheck()->click();
    EXPECT_EQ(store.ticketPreview.enabled, OptionValues::Check::Unchecked);
    EXPECT_EQ(frames(), (std::array {false, false, false, false}));

    // A restore sets the switch from the store and runs the same rule.
    store.ticketPreview.enabled = OptionValues::Check::Checked;
    store.ticketPreview.pluginPath = u"/x/y.4RI"_s;
    store.ticketPreview.dateMode = DateMode::FixedDate;
    store.ticketPreview.fixedDate = u"2009/04/05"_s;
    // Nothing on the page changed when the store was written directly; this call brings the
    // controls in line with it.
    page.syncFromStore();
    EXPECT_EQ(frames(), (std::array {true, true, true, true}));
    EXPECT_EQ(page.pluginPathEdit()->text(), u"/x/y.4RI"_s);
    // Button numbers follow the date modes: 1 is the system date at route setting and 2 the fixed
    // date.
    EXPECT_TRUE(page.dateModeButton(2)->isChecked());
    EXPECT_FALSE(page.dateModeButton(0)->isChecked());
    EXPECT_EQ(page.fixedDateLabel()->text(), u"2009/04/05"_s);
    // Showing the store's values writes nothing back.
    EXPECT_EQ(store.ticketPreview.dateMode, DateMode::FixedDate);

    store.ticketPreview.enabled = OptionValues::Check::Unchecked;
    // The store's changed signal alone must refresh the page, with no call to syncFromStore.
    emit store.changed();
    EXPECT_EQ(frames(), (std::array {false, false, false, false}));
}

TEST_F(PageFixture, DateButtonsAndPathWriteTheStoreLive)
{
    // The date buttons sit in a frame that is disabled while the preview is off, and their clicks
    // would be lost.
    page.previewEnabledCheck()->click();
    page.dateModeButton(1)->click();
    EXPECT_EQ(store.ticketPreview.dateMode, DateMode::SystemDateAtRouteSetting);
    page.dateModeButton(2)->click();
    EXPECT_EQ(store.ticketPreview.dateMode, DateMode::FixedDate);
    // QLineEdit::setText emits textChanged but not textEdited, so the path has to be followed
    // through textChanged for text set by code to reach the store.
    page.pluginPathEdit()->setText(u"typed.4RI"_s);
    EXPECT_EQ(store.ticketPreview.pluginPath, u"typed.4RI"_s);
}

TEST_F(PageFixture, FixedDateFromThePicker)
{
    store.ticketPreview.enabled = OptionValues::Check::Checked;
    store.ticketPreview.fixedDate = u"2020/01/01"_s;
    page.syncFromStore();
    DateRecord chosen {};
    chosen.year = 2009;
    chosen.month = 4;
    chosen.day = 5;
    chosen.dayOfWeek = 0;
    dialogs.dates.push_back(chosen);
    page.chooseDateButton()->click();
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].kind, u"date"_s);
    // The picker is not given the stored 2020/01/01 as a start; it receives an empty record.
    EXPECT_EQ(dialogs.handedDates.at(0).year, 0); // handed over zeroed
    EXPECT_EQ(page.fixedDateLabel()->text(), u"2009/04/05"_s);
    EXPECT_EQ(store.ticketPreview.fixedDate, u"2009/04/05"_s);

    DateRecord scribbled {};
    scribbled.year = 1999; // a cancelled picker's record is not looked at
    // No second date is queued, so the picker cancels but leaves 1999 in the record. The page must
    // go by the picker's result, or it would store that year.
    dialogs.cancelledDate = scribbled;
    page.chooseDateButton()->click();
    EXPECT_EQ(store.ticketPreview.fixedDate, u"2009/04/05"_s);
}

TEST(TicketPreviewPageDates, CaptionsAreYearSlashTwoDigitMonthAndDay)
{
    // Month and day are padded to two digits, but the year is written as it is: 999 gains no zero
    // and 10000 keeps all five digits.
    const std::tuple<int, int, int, const char*> cases[] = {{2009, 4, 5, "2009/04/05"},
        {2026, 12, 31, "2026/12/31"}, {999, 1, 1, "999/01/01"}, {10000, 10, 10, "10000/10/10"}};
    for (const auto& [y, m, d, text] : cases)
        EXPECT_EQ(TicketPreviewPage::dateCaption(y, m, d), QString::fromUtf8(text));

    FixedClock clock;
    // The caption takes its date from the clock handed in, so the result does not depend on the
    // day the test runs; a second before midnight still counts as the 7th.
    clock.at = QDateTime(QDate(2026, 3, 7), QTime(23, 59, 59));
    EXPECT_EQ(TicketPreviewPage::todayCaption(clock), u"2026/03/07"_s);
}

TEST_F(PageFixture, EveryControlHasAnAccessibleName)
{
    const QWidget* named[] = {page.previewEnabledCheck(), page.pluginFrame(), page.dateFrame(),
        page.pluginPathEdit(), page.choosePluginButton(), page.clearPluginButton(),
        page.pluginPropertiesList(), page.pluginNotesEdit(), page.dateModeButton(0), page.dateModeButton(1),
        page.dateModeButton(2), page.fixedDateLabel(), page.chooseDateButton()};
    for (const QWidget* w : named)
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
    // Searching the page for labels also covers captions that have no accessor, so a newly added
    // label without a name fails here.
    for (const QLabel* label : page.findChildren<QLabel*>())
        EXPECT_FALSE(label->accessibleName().isEmpty()) << label->text().toStdString();
    EXPECT_EQ(page.size(), QSize(533, 333));
}
