/*
 * Runs the fare operation against fakes that write to one shared call log, so the tests can
 * compare the order of sounds, display changes and waits as well as their values. Setting a route
 * reads a real .hy3 file from a temporary folder, commits the table and the route state, and then
 * shows the section's row. Stepping plays a chime and moves the row before the same display code
 * runs. The tests change the options in place between calls, and setRoute empties the log so that
 * a test sees only what it causes itself.
 */
#include "fare/FareOperation.h"
#include "platform/Cp932.h"
#include "settings/OptionStore.h"
#include "tests/support/FareFakes.h"
#include "tests/support/Hy3Builder.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Members are built in the order they are declared: the folder and the log come first because
// others use them, and the operation comes last because it is given all the rest.
class FareOperationTest : public ::testing::Test {
protected:
    FareOperationTest()
    {
        opts.folders.fares = m_dir.path(); // no separator at the end: one is appended
        opts.folders.announcements = m_dir.path() + QStringLiteral("/tp/");
        // Each sound named after its text box in the options dialog.
        auto& sounds = opts.sounds;
        sounds.routeSetting = QStringLiteral("snd0.wav");
        sounds.keys = QStringLiteral("snd1.wav");
        sounds.preAnnouncement.fixed = QStringLiteral("snd3.wav");
        sounds.preAnnouncement.byFlag
            = {QStringLiteral("snd4.wav"), QStringLiteral("snd5.wav"), QStringLiteral("snd6.wav")};
        sounds.stepping.fixed = QStringLiteral("snd7.wav");
        sounds.stepping.byColumn
            = {QStringLiteral("snd8.wav"), QStringLiteral("snd9.wav"), QStringLiteral("snd10.wav")};
        opts.ticketPreview.fixedDate = QStringLiteral("2023/12/31");
    }

    void writeRoute(const QString& name, const std::vector<Hy3Record>& records)
    {
        ASSERT_TRUE(writeBytes(m_dir.path() + u'/' + name + QStringLiteral(".hy3"), hy3Bytes(records)));
    }
    // Sets a route with n plain records at the section and forgets what that logged.
    void setRoute(int n, const QString& section, const QString& route = QStringLiteral("00012"))
    {
        // The file is named by the route's number, so "00012" is stored as 12.hy3, the name the
        // operation derives from the same text.
        writeRoute(QString::number(route.toInt()), plainRecords(n));
        ASSERT_TRUE(op.routeSetting(route, section));
        // Route setting itself plays, lights and draws. Without this the tests would count those
        // calls as their own.
        log.calls.clear();
        ticket.calls.clear();
    }
    QString sep() const { return m_dir.path() + QDir::separator(); }

    QTemporaryDir m_dir;
    CallLog log;
    FareTable table;
    RouteState route;
    OptionStore opts;
    FakeFareBoard panel {log};
    FakeConsolePort console {log};
    FakeTicket ticket {log};
    FakeSoundPlayer sound {log};
    FakeAnnouncements announcer {log};
    // The message boxes write to the same log as the display and the sounds.
    FakeDialogs dialogs = FakeDialogs::withLog(log);
    FakeWait wait {log};
    FixedClock clock;
    FareOperation op {table, route, opts, {panel, console, ticket, sound, announcer, dialogs, wait, clock}};
};

} // namespace

TEST_F(FareOperationTest, RouteSettingRunsItsStepsInOrder)
{
    writeRoute(QStringLiteral("12"), plainRecords(10));
    // A mode other than 0, so the log shows it being switched off for the "selecting" text and put
    // back afterwards.
    panel.mode = 2;
    ASSERT_TRUE(op.routeSetting(QStringLiteral("00012"), QStringLiteral("3")));

    // The route number keeps its leading zeros as typed, though the file is 12.hy3. The section
    // counts from 1 and the row index from 0, so section 3 gives index 2.
    EXPECT_EQ(route.routeNumber, QStringLiteral("00012"));
    EXPECT_EQ(route.section, 3);
    EXPECT_EQ(route.rowCount, 10);
    EXPECT_EQ(route.rowIndex, 2);
    EXPECT_EQ(table.row(3).stopName, QStringLiteral("S3"));

    // The sound and the announcements come first, before the fare file is known to be good. The
    // sign then shows its waiting text without a prefix.
    QStringList want = {QStringLiteral("play snd0.wav S1 async"),
        QStringLiteral("announcements %1|12").arg(opts.folders.announcements), QStringLiteral("prefix 0"),
        QStringLiteral("stop name 系統選別中 (prefix 0)"), QStringLiteral("prefix 2")};
    // All twelve windows are lit as a lamp test, whatever the section, and go to 0 only after the
    // wait of 3000.
    for (int i = 1; i <= 12; ++i)
        want << QStringLiteral("reset window %1 lit 1").arg(i);
    want << QStringLiteral("events") << QStringLiteral("sleep 3000");
    for (int i = 1; i <= 12; ++i)
        want << QStringLiteral("fare window %1 = 0").arg(i);
    want << QStringLiteral("enable stepping") << QStringLiteral("prefix 2");
    ASSERT_GE(log.calls.size(), want.size());
    // Compared as one block from the first entry, so an extra, missing or swapped call fails here.
    EXPECT_EQ(log.calls.mid(0, want.size()), want);
    // Then showRow of the section's row: fares from slot 3 on.
    const QStringList rest = log.calls.mid(want.size());
    // Row 3, slot 3 of the plain records is 10 * 3 + 3 = 33. The stop name that follows appears
    // with prefix -1, not the 2 restored just before, so showing a row sets the mode anew.
    EXPECT_EQ(rest.first(), QStringLiteral("fare window 3 = 33"));
    EXPECT_TRUE(rest.contains(QStringLiteral("stop name S3 (prefix -1)")));
}

TEST_F(FareOperationTest, EntryTextsChooseFileAndSection)
{
    writeRoute(QStringLiteral("12"), plainRecords(5));
    writeRoute(QStringLiteral("0"), plainRecords(5));
    writeRoute(QStringLiteral("300"), plainRecords(300));
    // A section of 0 or no text counts as 1. A route without text opens 0.hy3, but the state keeps
    // the empty text. Section 999 is cut to 300, which a file of 300 records still refuses because
    // the section must be smaller than the count; 299 is the last that loads.
    const struct {
        QString routeText, sectionText;
        bool loaded;
        QString routeNumber;
        int section, count;
    } cases[] = {
        {QStringLiteral("00012"), QStringLiteral("000"), true, QStringLiteral("00012"), 1, 5},
        {QStringLiteral("12"), QString(), true, QStringLiteral("12"), 1, 5},
        {QString(), QStringLiteral("4"), true, QString(), 4, 5}, // 0.hy3
        {QStringLiteral("00000"), QStringLiteral("1"), true, QStringLiteral("00000"), 1, 5},
        {QStringLiteral("300"), QStringLiteral("999"), false, {}, 0, 0}, // section 300 of 300 records
        {QStringLiteral("300"), QStringLiteral("299"), true, QStringLiteral("300"), 299, 300},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the refused one must find a row count of 0 and not the one
        // left by the case before it.
        route = RouteState {};
        dialogs.texts.clear();
        EXPECT_EQ(op.routeSetting(c.routeText, c.sectionText), c.loaded) << c.routeText.toStdString();
        if (!c.loaded) {
            EXPECT_EQ(
                dialogs.texts, QStringList {fareFileMessage({FareFileOutcome::SectionTooLarge, 300, {}})});
            EXPECT_EQ(route.rowCount, 0);
            continue;
        }
        EXPECT_TRUE(dialogs.texts.isEmpty());
        EXPECT_EQ(route.routeNumber, c.routeNumber);
        EXPECT_EQ(route.section, c.section);
        EXPECT_EQ(route.rowCount, c.count);
        EXPECT_EQ(route.rowIndex, c.section - 1);
    }
}

TEST_F(FareOperationTest, FailedRouteSettingChangesNothing)
{
    setRoute(10, QStringLiteral("3"));
    // A valid route is in place first, so a failure has something to spoil. Both the state and the
    // table are compared with these copies.
    const RouteState before = route;
    const FareTable tableBefore = table;
    const struct {
        QString route;
        QByteArray bytes; // empty: no file
        QString message;
    } cases[] = {
        {QStringLiteral("99"), {}, QStringLiteral("指定した系統のデータがありません...")},
        {QStringLiteral("98"), hy3Bytes({}, 0),
            QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります...")},
        {QStringLiteral("97"), hy3Bytes(plainRecords(302)), cellErrorText(CellError::Subscript)},
    };
    for (const auto& c : cases) {
        // Only a null array means that no file is written. The file with count 0 has two bytes and
        // is not null.
        if (!c.bytes.isNull()) {
            ASSERT_TRUE(writeBytes(sep() + c.route + QStringLiteral(".hy3"), c.bytes));
        }
        log.calls.clear();
        dialogs.texts.clear();
        EXPECT_FALSE(op.routeSetting(c.route, QStringLiteral("1")));
        EXPECT_EQ(dialogs.texts, QStringList {c.message});
        EXPECT_EQ(route.routeNumber, before.routeNumber);
        EXPECT_EQ(route.section, before.section);
        EXPECT_EQ(route.rowCount, before.rowCount);
        EXPECT_EQ(route.rowIndex, before.rowIndex);
        EXPECT_EQ(table, tableBefore);
        // The sound and the announcements come before the fare file; nothing of the display.
        EXPECT_EQ(log.calls.size(), 3) << log.calls.join(u'\n').toStdString();
        EXPECT_TRUE(log.matching(QStringLiteral("fare window")).isEmpty());
        EXPECT_EQ(log.indexOf(QStringLiteral("enable stepping")), -1);
    }
}

TEST_F(FareOperationTest, ErrorAfterCommitIsShownAndRouteStaysSet)
{
    writeRoute(QStringLiteral("5"), plainRecords(4));
    // The lamp test comes after the table and the state are committed, so an exception thrown
    // there can no longer undo the route.
    panel.throwOnReset = true;
    // The result is true because the route was set, even though a message is shown. A caller
    // cannot take true to mean that every step ran.
    EXPECT_TRUE(op.routeSetting(QStringLiteral("5"), QStringLiteral("2")));
    EXPECT_EQ(dialogs.texts, QStringList {QStringLiteral("lamp test failed")});
    // Route setting's boxes: no icon, the application's default title, over the console.
    EXPECT_EQ(dialogs.messages, QStringList {QStringLiteral("ミモザ|lamp test failed")});
    EXPECT_EQ(dialogs.owners, std::vector<QWidget*> {nullptr});
    EXPECT_EQ(route.routeNumber, QStringLiteral("5"));
    EXPECT_EQ(route.rowCount, 4);
    EXPECT_EQ(route.rowIndex, 1);
    // The wait and all that follows it are skipped after the exception.
    EXPECT_EQ(log.indexOf(QStringLiteral("sleep 3000")), -1);
}

TEST_F(FareOperationTest, RouteSettingDateFollowsTheDateOption)
{
    writeRoute(QStringLiteral("1"), plainRecords(3));
    using DateMode = OptionStore::TicketDateMode;
    // Both system modes give the clock's date at route setting; they part only when a ticket is
    // drawn later. The fixed date is passed on exactly as entered, slashes included.
    const struct {
        DateMode dateMode;
        QString want;
    } cases[] = {
        {DateMode::SystemDateAtEachPrint, QStringLiteral("03-07-2024")},
        {DateMode::SystemDateAtRouteSetting, QStringLiteral("03-07-2024")},
        {DateMode::FixedDate, QStringLiteral("2023/12/31")},
    };
    for (const auto& c : cases) {
        opts.ticketPreview.dateMode = c.dateMode;
        ASSERT_TRUE(op.routeSetting(QStringLiteral("1"), QStringLiteral("1")));
        EXPECT_EQ(op.routeSettingDate(), c.want);
    }
}

TEST(FareRules, EnteredTextsAndFolders)
{
    const QString sep = QDir::separator();
    // An empty folder stays empty, since a separator alone would turn a relative path into one
    // from the root. A slash or a backslash at the end both count as a separator, whichever the
    // platform uses.
    EXPECT_EQ(FareOperation::withSeparator(QString()), QString());
    EXPECT_EQ(FareOperation::withSeparator(QStringLiteral("/data")), QStringLiteral("/data") + sep);
    EXPECT_EQ(FareOperation::withSeparator(QStringLiteral("/data/")), QStringLiteral("/data/"));
    EXPECT_EQ(FareOperation::withSeparator(QStringLiteral("C:\\data\\")), QStringLiteral("C:\\data\\"));

    // Leading blanks are skipped and reading stops at the first character that is no digit, so "
    // 7x" is 7 and "abc" is 0. The section is then held within 1 to 300, while the route name has
    // no such limit: "999" is section 300 but route 999. A number too large for an int stops at
    // 2147483647.
    const struct {
        QString text;
        int section;
        QString name;
    } cases[] = {
        {QString(), 1, QStringLiteral("0")},
        {QStringLiteral("0"), 1, QStringLiteral("0")},
        {QStringLiteral("000"), 1, QStringLiteral("0")},
        {QStringLiteral("1"), 1, QStringLiteral("1")},
        {QStringLiteral("299"), 299, QStringLiteral("299")},
        {QStringLiteral("300"), 300, QStringLiteral("300")},
        {QStringLiteral("301"), 300, QStringLiteral("301")},
        {QStringLiteral("999"), 300, QStringLiteral("999")},
        {QStringLiteral("00012"), 12, QStringLiteral("12")},
        {QStringLiteral(" 7x"), 7, QStringLiteral("7")},
        {QStringLiteral("abc"), 1, QStringLiteral("0")},
        {QStringLiteral("99999999999999"), 300, QStringLiteral("2147483647")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FareOperation::sectionNumber(c.text), c.section) << c.text.toStdString();
        EXPECT_EQ(FareOperation::routeName(c.text), c.name) << c.text.toStdString();
    }
}

TEST(FareRules, LateNightFare)
{
    // The fare is doubled and held within 16 bits: 16383 gives 32766, but 16384 would give 32768
    // and stops at 32767. At the other end -20000 stops at -32768. Only -1 is passed through
    // unchanged; -2 is doubled like any other fare.
    const struct {
        qint16 fare, shown;
    } cases[] = {{250, 500}, {-1, -1}, {0, 0}, {1, 2}, {16383, 32766}, {16384, 32767}, {32767, 32767},
        {-2, -4}, {-16384, -32768}, {-20000, -32768}};
    for (const auto& c : cases)
        EXPECT_EQ(FareOperation::lateNightFare(c.fare), c.shown) << c.fare;
}

TEST_F(FareOperationTest, SteppingLimits)
{
    // Section 9 is the highest that ten records allow and starts at row index 8, so one step
    // reaches the last row.
    setRoute(10, QStringLiteral("9"));
    EXPECT_TRUE(op.step(StepDirection::Forward));
    EXPECT_EQ(route.rowIndex, 9);
    EXPECT_TRUE(log.calls.contains(QStringLiteral("stop name S10 (prefix -1)")));
    log.calls.clear();
    EXPECT_FALSE(op.step(StepDirection::Forward));
    EXPECT_EQ(route.rowIndex, 9);
    EXPECT_TRUE(log.calls.isEmpty()) << "no sound and no redraw at the end";

    // Back is not limited by the section: it reaches row 1, then stops.
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(op.step(StepDirection::Back));
    EXPECT_EQ(route.rowIndex, 0);
    log.calls.clear();
    EXPECT_FALSE(op.step(StepDirection::Back));
    EXPECT_TRUE(log.calls.isEmpty());
}

TEST_F(FareOperationTest, ChimeRules)
{
    std::vector<Hy3Record> rs = plainRecords(3);
    // With the fixed choice the column value does not matter. Otherwise 1, 2 and 3 pick the three
    // sounds in turn, and 0, 4 and -1 play nothing. The value comes from the row stepped to: the
    // plain row 1 holds 15 in that column, which would pick no sound at all.
    const struct {
        qint16 useFixed;
        qint16 columnValue; // fares(5) of row 2
        qint16 synchronous;
        QString want; // empty: no chime
    } cases[] = {
        {-1, 0, 0, QStringLiteral("play snd7.wav S2 async")},
        {-1, 2, -1, QStringLiteral("play snd7.wav S2 sync")},
        {0, 1, 0, QStringLiteral("play snd8.wav S2 async")},
        {0, 2, 0, QStringLiteral("play snd9.wav S2 async")},
        {0, 3, -1, QStringLiteral("play snd10.wav S2 sync")},
        {0, 4, 0, {}},
        {0, 0, 0, {}},
        {0, -1, 0, {}},
    };
    for (const auto& c : cases) {
        rs[1].fares[4] = c.columnValue;
        // The file is written again for each case because the value reaches the operation only by
        // loading the route.
        writeRoute(QStringLiteral("4"), rs);
        auto& stepping = opts.sounds.stepping;
        stepping.choice = c.useFixed ? OptionValues::SoundChoice::Fixed : OptionValues::SoundChoice::ByValue;
        // The option counts columns from 0, the fares of a row from 1.
        stepping.column = 4; // column 5
        stepping.playback
            = c.synchronous ? OptionValues::Playback::Synchronous : OptionValues::Playback::Asynchronous;
        ASSERT_TRUE(op.routeSetting(QStringLiteral("4"), QStringLiteral("1")));
        // Route setting has a sound of its own, which must not be taken for the chime.
        log.calls.clear();
        ASSERT_TRUE(op.step(StepDirection::Forward));
        const QStringList plays = log.matching(QStringLiteral("play"));
        EXPECT_EQ(plays, c.want.isEmpty() ? QStringList() : QStringList {c.want}) << c.columnValue;
        if (!c.want.isEmpty()) {
            EXPECT_EQ(log.calls.first(), c.want) << "the chime comes before the redraw";
        }
        EXPECT_FALSE(log.matching(QStringLiteral("fare window")).isEmpty()) << "the display changes anyway";
    }
}

TEST_F(FareOperationTest, FareWindowsStartAtTheSection)
{
    // Windows below the section are not written at all. Section 12 leaves just one window, and 13
    // and 300 leave none. The 301 records are needed to make section 300 valid.
    for (int section : {1, 3, 12, 13, 300}) {
        setRoute(301, QString::number(section));
        op.showRow(5);
        // Row 5 holds 50 plus the slot, so section 3 begins with window 3 = 53.
        QStringList want;
        for (int i = section; i <= 12; ++i)
            want << QStringLiteral("fare window %1 = %2").arg(i).arg(50 + i);
        EXPECT_EQ(log.matching(QStringLiteral("fare window")), want) << section;
    }
}

TEST_F(FareOperationTest, LateNightDoublesTheFareWindowsOnly)
{
    std::vector<Hy3Record> rs = plainRecords(3);
    rs[1].fares = {250, -1, 0, 20000};
    writeRoute(QStringLiteral("6"), rs);
    ASSERT_TRUE(op.routeSetting(QStringLiteral("6"), QStringLiteral("1")));
    // Slot 11 counts from 0 and means window 12. Its fare is written first, then replaced by the
    // information number.
    opts.infoDigits.column
        = {OptionValues::Check::Checked, 11}; // column value of column 1 in slot 12, never doubled
    opts.infoDigits.dataColumn = 0;
    console.late = true;
    panel.values.clear();
    op.showRow(2);
    EXPECT_EQ(panel.values[1], QVariant(500));
    EXPECT_EQ(panel.values[2], QVariant(-1));
    EXPECT_EQ(panel.values[3], QVariant(0));
    // 20000 doubled is 40000 and is held at 32767. The -1 in window 2 stays as it is.
    EXPECT_EQ(panel.values[4], QVariant(32767));
    // The same 250 that window 1 shows as 500 arrives here undoubled, because the late-night rule
    // is not applied to information numbers.
    EXPECT_EQ(panel.values[12], QVariant(250));
}

TEST_F(FareOperationTest, InformationNumbersInTheirOrder)
{
    setRoute(10, QStringLiteral("1"));
    auto& info = opts.infoDigits;
    // stop order in slot 1, ticket number 2, route 3, column 7 in slot 4
    constexpr auto on = OptionValues::Check::Checked;
    // Designated initializers must follow the order in which the members are declared. Slots and
    // the data column count from 0, so data column 6 is column 7 and gives 57 on row 5.
    info = {.stopOrder = {on, 0},
        .ticketNumber = {on, 1},
        .route = {on, 2},
        .column = {on, 3},
        .countFromZero = OptionValues::Check::Unchecked,
        .dataColumn = 6};
    op.showRow(5);
    // The twelve fares come first and are skipped here. The information numbers follow and
    // overwrite the windows they share.
    EXPECT_EQ(log.matching(QStringLiteral("fare window")).mid(12),
        (QStringList {QStringLiteral("fare window 1 = 5"), QStringLiteral("fare window 2 = 5"),
            QStringLiteral("fare window 3 = 00012"), QStringLiteral("fare window 4 = 57")}));
    EXPECT_EQ(panel.values[3].typeId(), QMetaType::QString) << "the route number goes as text";

    // All four in one slot: the column value, last in the order, wins.
    info.stopOrder.slot = info.ticketNumber.slot = info.route.slot = info.column.slot = 5;
    info.dataColumn = 0;
    info.countFromZero = OptionValues::Check::Checked;
    op.showRow(1);
    EXPECT_EQ(panel.values[6], QVariant(11));
    // With the three later numbers switched off, the stop order is the last to write the window.
    info.ticketNumber.shown = info.route.shown = info.column.shown = OptionValues::Check::Unchecked;
    op.showRow(1);
    EXPECT_EQ(panel.values[6], QVariant(0)) << "stop order counted from 0 on row 1";
}

TEST_F(FareOperationTest, TicketCallArguments)
{
    std::vector<Hy3Record> rs = plainRecords(4);
    rs[2].name = cp932::encode(QStringLiteral("髙田馬場ｶﾅ")).value();
    rs[2].ticketNumber = 7;
    writeRoute(QStringLiteral("123"), rs);
    // The zeros in the entered text do not reach the ticket, which gets the route as the number
    // 123.
    ASSERT_TRUE(op.routeSetting(QStringLiteral("00123"), QStringLiteral("1")));
    opts.ticketPreview.enabled = OptionValues::Check::Checked;
    opts.ticketPreview.pluginPath = QStringLiteral("/plug/ticket.4RI");
    console.company = 2;

    using DateMode = OptionStore::TicketDateMode;
    const struct {
        DateMode dateMode;
        QByteArray date;
    } cases[] = {{DateMode::SystemDateAtEachPrint, "03-07-2024"},
        {DateMode::SystemDateAtRouteSetting, "03-07-2024"}, {DateMode::FixedDate, "2023/12/31"}};
    for (const auto& c : cases) {
        opts.ticketPreview.dateMode = c.dateMode;
        // Emptied for each date mode, so exactly one ticket call must come from the one row shown.
        ticket.calls.clear();
        log.calls.clear();
        op.showRow(3);
        ASSERT_EQ(ticket.calls.size(), 1u);
        const TicketCall& t = ticket.calls[0];
        EXPECT_EQ(t.plugin, QStringLiteral("/plug/ticket.4RI"));
        // The plugin receives bytes in CP932, not Unicode text, and the extended and half-width
        // characters must survive the conversion.
        EXPECT_EQ(t.stopName, cp932::encode(QStringLiteral("髙田馬場ｶﾅ")).value());
        EXPECT_EQ(t.date, c.date);
        EXPECT_EQ(t.time, QByteArray("09:05:02"));
        EXPECT_EQ(t.route, 123);
        EXPECT_EQ(t.ticketNumber, 7);
        // The position is the row number counted from 1, while the ticket number comes from the
        // record and is 7 here.
        EXPECT_EQ(t.pos, 3);
        EXPECT_EQ(t.corp, 2);
        EXPECT_LT(log.indexOf(QStringLiteral("ticket clear")), log.indexOf(QStringLiteral("ticket draw")));
        EXPECT_LT(log.indexOf(QStringLiteral("ticket draw")), log.indexOf(QStringLiteral("ticket refresh")));
        EXPECT_LT(log.indexOf(QStringLiteral("ticket refresh")), log.indexOf(QStringLiteral("events")));
    }
    // The date fixed at route setting stays when the clock moves on.
    clock.at = clock.at.addDays(1);
    opts.ticketPreview.dateMode = OptionStore::TicketDateMode::SystemDateAtRouteSetting;
    op.showRow(3);
    EXPECT_EQ(ticket.calls.back().date, QByteArray("03-07-2024"));

    opts.ticketPreview.enabled = OptionValues::Check::Unchecked;
    ticket.calls.clear();
    log.calls.clear();
    op.showRow(3);
    EXPECT_TRUE(ticket.calls.empty());
    // The preview is cleared even when tickets are switched off, so no old ticket stays on show.
    EXPECT_NE(log.indexOf(QStringLiteral("ticket clear")), -1);
}

TEST_F(FareOperationTest, FirstRowNeverShowsThePrefix)
{
    setRoute(5, QStringLiteral("1"));
    opts.stopName.prefixMode = OptionValues::PrefixMode::SameSize;
    op.showRow(1);
    // The mode is put to 0 only while the first row's name is shown, then set back to 2. The saved
    // mode must not take over the temporary 0, or later rows would lose their prefix.
    EXPECT_EQ(log.matching(QStringLiteral("prefix")).join(u','), QStringLiteral("prefix 0,prefix 2"));
    EXPECT_TRUE(log.calls.contains(QStringLiteral("stop name S1 (prefix 0)")));
    EXPECT_EQ(op.savedPrefixMode(), 2);
    log.calls.clear();
    op.showRow(2);
    // A later row sets the mode once and has nothing to restore.
    EXPECT_EQ(log.matching(QStringLiteral("prefix")), QStringList {QStringLiteral("prefix 2")});
    EXPECT_TRUE(log.calls.contains(QStringLiteral("stop name S2 (prefix 2)")));
}

// The sign runs events while it shows a long name: a new route may be set meanwhile.
TEST_F(FareOperationTest, RouteSettingWhileTheSignShowsAName)
{
    setRoute(5, QStringLiteral("1"));
    writeRoute(QStringLiteral("8"), plainRecords(3));
    bool once = true;
    panel.onStopName = [&] {
        // The nested route setting shows names as well and so comes back into this callback. The
        // flag is cleared before the call, not after it, or the nesting would never end.
        if (std::exchange(once, false)) op.routeSetting(QStringLiteral("8"), QStringLiteral("2"));
    };
    ASSERT_TRUE(op.step(StepDirection::Forward));
    // The callback refers to a local variable of this test, so it is removed before that variable
    // goes out of scope.
    panel.onStopName = nullptr;
    EXPECT_EQ(route.routeNumber, QStringLiteral("8"));
    // Index 1 belongs to section 2 of the new route. When the interrupted step goes on, it must
    // not put the old route's rows back.
    EXPECT_EQ(route.rowIndex, 1);
    EXPECT_EQ(table.row(2).stopName, QStringLiteral("S2"));
    // The old route had five rows and the new one has three, so a filled row 4 would be left over
    // from the old one.
    EXPECT_TRUE(table.row(4).isEmpty());
}
