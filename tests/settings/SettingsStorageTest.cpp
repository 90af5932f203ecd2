// The settings file at start-up and close: first start, the written bytes, restoring every
// target in its order, a value that stops the restore, a failed write and a path in another
// script.
#include "tests/support/FakeDialogs.h"
#include "tests/support/Fifo.h"
#include "tests/support/OptionsFixtures.h"
#include "tests/support/SmallDisk.h"
#include "ticket/TicketPluginSelection.h"

#include "board/BoardOptions.h"
#include "options/BoardPage.h"
#include "options/DataFoldersPage.h"
#include "options/DigitsPage.h"
#include "options/OptionsDialog.h"
#include "options/StopNamePage.h"
#include "options/TicketPreviewPage.h"
#include "platform/FileErrors.h"
#include "platform/ProgramInfo.h"
#include "platform/RegularFile.h"
#include "settings/OptionRestore.h"
#include "settings/OptionStore.h"
#include "settings/SettingsCodec.h"
#include "settings/SettingsStorage.h"
#include "settings/SettingsValues.h"
#include "tests/support/SettingsFieldAt.h"

#include "digits/PreviewDigit.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// One program run: store, display window with its options, console, and the dialog made when
// first asked for, as the program makes it when first opened.
struct ProgramRun {
    // Members are built in this order and destroyed in reverse: boardOptions is made from the
    // store, the panel's window and the backlight, so these three have to stand above it.
    OptionStore store;
    FakeBoard panel;
    FakeBacklight backlight;
    BoardOptions boardOptions {store, panel.window, backlight.state};
    FakeTicketConsole ticket;
    // Has to stand above plugin, which is constructed from it.
    ticket::PluginCache plugins;
    TicketPluginSelection plugin {plugins};
    FakeCtrl console;
    FixedClock clock;
    // Empty until dialog() is called. It stands below the store and the plugin selection it is
    // built with, so it is destroyed before them.
    std::unique_ptr<OptionsDialog> dlg;
    FakeDialogs dialogs;
    const QStringList& messages = dialogs.texts; // the failure texts shown
    // The panel, the backlight and the console write into this one list, so a test can check the
    // order of calls across all three and not just within one of them.
    std::vector<QString> log;

    ProgramRun()
    {
        // The clock has to be set before setStartValues, which takes the fixed ticket date from
        // it. With this day the date text is "2026/12/20", and the tests below rely on it, even on
        // its length.
        clock.at = QDateTime(QDate(2026, 12, 20), QTime(9, 0));
        OptionsDialog::setStartValues(store, clock);
        panel.log = &log;
        backlight.log = &log;
        console.log = &log;
    }
    // Makes the dialog on the first call and returns the same one afterwards. When a test first
    // calls this matters: called before the store is changed, the dialog has to follow changed();
    // called after a load, it has to take its start from the restored store.
    OptionsDialog* dialog()
    {
        if (!dlg) dlg = std::make_unique<OptionsDialog>(store, plugin);
        return dlg.get();
    }
    // Ties the program's parts to one path. Loading and saving through it act on this run's own
    // store and fakes, so a test reads the results from the run afterwards.
    SettingsStoragePorts ports(const QString& path)
    {
        return SettingsStoragePorts {store, backlight.state, plugin, console, panel, dialogs, path};
    }
};

// A file that cannot be opened gives the same empty bytes as an empty file, so the tests check
// that the save succeeded before they compare contents.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs it; a failed assertion leaves this helper but not the
// calling test. The bytes are flushed when f is destroyed, so the file is complete on return.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives each test a folder of its own, removed with the fixture. The path names a file that does
// not exist yet: the test decides whether a file, a folder or a pipe stands there.
struct SettingsStorageFixture : ::testing::Test {
    QTemporaryDir dir;
    QString path;
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("fareboard.in4"));
    }
};

// A missing file is not an error: the load returns false, but without a message and without
// touching any target. The save that follows has to create the file from the program's current
// state.
TEST_F(SettingsStorageFixture, FirstStartReadsNothingAndCloseCreatesTheFile)
{
    ProgramRun run;
    // A restore blanks the digits to " ", so the 0 still standing after the load shows that none
    // took place. The shift of 1 is for the save further down, where it has to turn up in the
    // first digit entry.
    run.panel.fareDigits[1]->setValue(0);
    run.panel.fareDigits[1]->setShift(1);
    EXPECT_FALSE(loadSettingsFile(run.ports(path)));
    EXPECT_TRUE(run.messages.empty());
    EXPECT_TRUE(run.log.empty()); // nothing restored, applyOptions not run
    EXPECT_EQ(run.panel.fareDigits[1]->value(), QVariant(0));
    EXPECT_FALSE(QFile::exists(path));

    // In order: hidden frame, scroll speed, scroll interval, late night, ticket preview open,
    // left, top.
    run.console.state = {1, 5, 1500, 0, 1, 12000, 9000};
    run.panel.form = {30, 45};
    // Index 16 is the last of the 17 custom colours, so a writer that stopped one short would
    // show.
    run.store.customColours[16] = 0x00FEDCBA;
    EXPECT_TRUE(saveSettingsFile(run.ports(path)));
    const QByteArray bytes = readAll(path);
    // Every text empty but the fixed date "2026/12/20".
    EXPECT_EQ(bytes.size(), settingsfile::kEmptyFileSize + 10);

    // The expected file is put together from the live objects and run through the same schema and
    // codec. This checks that the save collects the right state; the place of each field in the
    // file is the schema test's concern.
    SettingsValues expected;
    expected.options = run.store.values();
    expected.console = run.console.state;
    expected.board = run.panel.form;
    // The panel's fare digits count from 1, the stored entries from 0: entry 0 comes from digit 1,
    // entry 11 from digit 12.
    for (int i = 0; i < 12; ++i)
        expected.digitModes[i] = DigitModeEntry {run.panel.fareDigits[i + 1]->shift(),
            run.panel.fareDigits[i + 1]->zeroMode(), run.panel.fareDigits[i + 1]->fillZero()};
    // Makes sure the expected record really holds the changed values; otherwise the comparison
    // below could pass with defaults on both sides.
    EXPECT_EQ(expected.digitModes[0].shift, 1);
    EXPECT_EQ(expected.options.customColours[16], 0x00FEDCBA);
    EXPECT_EQ(bytes.toHex(), settingsfile::write(settingsschema::imageOf(expected)).toHex());
    // The file ends with the count and twelve entries of three 16-bit numbers: 2 + 12 * 3 * 2 = 74
    // bytes. The count 12 is stored low byte first, hence 0c00.
    EXPECT_EQ(bytes.mid(bytes.size() - 74, 2), QByteArray::fromHex("0c00"));
    EXPECT_TRUE(run.messages.empty());
}

// The first program run writes the file and is destroyed at the end of its block. The second
// starts from defaults, so what it shows beyond them can only have come through the file, apart
// from the backlight choice made by hand.
TEST_F(SettingsStorageFixture, RestoresEveryTargetInOrder)
{
    {
        ProgramRun first;
        first.dialog();
        OptionStore& s = first.store;
        s.folders
            = {QStringLiteral("C:\\運賃"), QStringLiteral("/home/ข้อมูล/tape")}; // the second has no CP932 form
        constexpr auto on = OptionValues::Check::Checked;
        constexpr auto off = OptionValues::Check::Unchecked;
        s.infoDigits = {.stopOrder = {on, 5},
            .ticketNumber = {off, 0},
            .route = {off, 0},
            .column = {on, 7},
            .countFromZero = on,
            .dataColumn = 120};
        s.digitColours = {0x00010101, 0x00020202, 0x00030303};
        s.stopName.backColour = 0x00111111;
        s.stopName.nameColour = 0x00222222;
        s.stopName.prefixColour = 0x00333333;
        s.stopName.prefixMode = OptionValues::PrefixMode::SmallHa;
        s.stopName.prefixFont = OptionValues::PrefixFont::AllMincho;
        s.stopName.prefixBold = OptionValues::Check::Checked;
        s.stopName.font = OptionValues::SignFont::KanjiMinchoRestGothic;
        s.ticketPreview.enabled = OptionValues::Check::Checked;
        s.sounds.stepping.playback = OptionValues::Playback::Synchronous;
        s.sounds.preAnnouncement.byFlag[0] = QStringLiteral("flag1.wav");
        s.customColours[3] = 0x00C0FFEE;
        // The fields above are assigned directly, so the change is announced by hand, once, after
        // the last of them.
        emit s.changed();
        for (int i = 1; i <= 12; ++i) {
            // Since 3 and 4 have no common factor, no two of the twelve digits get the same pair
            // of shift and zero mode, and entries restored to the wrong digit would show. Digit 5,
            // for example, gets shift 2, zero mode 1 and fill zero 1.
            first.panel.fareDigits[i]->setShift(qint16(i % 3));
            first.panel.fareDigits[i]->setZeroMode(qint16(i % 4));
            first.panel.fareDigits[i]->setFillZero(qint16(i % 2));
        }
        // Positions outside any screen are kept as they are.
        first.console.state = {1, 7, 2500, 1, 1, -30000, 99990};
        first.panel.form = {-4500, 150000};
        ASSERT_TRUE(saveSettingsFile(first.ports(path)));
    }

    ProgramRun run;
    // The backlight choice is not a field of the file. It is set here so that the replayed click
    // carries a number, the 1 in the two Option4_Click entries of the log.
    run.backlight.preselect(1);
    // A visible value in all twelve digits, so that the blank found after the load is the
    // restore's doing.
    for (int i = 1; i <= 12; ++i)
        run.panel.fareDigits[i]->setValue(123);
    EXPECT_TRUE(loadSettingsFile(run.ports(path)));
    EXPECT_TRUE(run.messages.empty());

    // Order: the backlight inside restoreOptions, the console, the window, then applyOptions's replay.
    EXPECT_EQ(run.log,
        (std::vector<QString> {QStringLiteral("Option4_Click(1)"), QStringLiteral("SetCtrlDataInfo"),
            QStringLiteral("SetFormInfo"), QStringLiteral("Option4_Click(1)")}));
    // Digits: modes per window, colours, blanked.
    for (int i = 1; i <= 12; ++i) {
        // The modes are compared with the same remainders the first run used. The value has to be
        // a text of one space, which is how a restored digit is blanked; an empty value or a 0
        // would fail.
        FareDigit* d = run.panel.fareDigits[i];
        EXPECT_EQ(d->shift(), i % 3) << i;
        EXPECT_EQ(d->zeroMode(), i % 4) << i;
        EXPECT_EQ(d->fillZero(), i % 2) << i;
        EXPECT_EQ(d->value(), QVariant(QStringLiteral(" "))) << i;
        EXPECT_EQ(d->litColour(), 0x00030303) << i;
    }
    EXPECT_EQ(run.panel.clockDigits[0]->backColour(), 0x00010101);
    EXPECT_EQ(run.panel.sign->prefixColour(), 0x00333333);
    // The sign takes plain numbers where the store keeps enums: SmallHa arrives as 1 and AllMincho
    // as 2.
    EXPECT_EQ(run.panel.sign->prefixMode(), 1);
    EXPECT_EQ(run.panel.sign->prefixFontMode(), 2);
    EXPECT_TRUE(run.panel.sign->prefixBold());
    EXPECT_EQ(run.panel.sign->fontMode(), 3); // from applyOptions

    // Console and window.
    ASSERT_EQ(run.console.restored.size(), 1u);
    EXPECT_EQ(run.console.restored[0].hiddenFrame, 1);
    EXPECT_EQ(run.console.restored[0].left, -30000);
    EXPECT_EQ(run.console.restored[0].top, 99990);
    EXPECT_EQ(run.console.restored[0].scrollInterval, 2500);
    EXPECT_EQ(run.panel.form.left, -4500);
    EXPECT_EQ(run.panel.form.top, 150000);

    // The dialog shows the values and its rules follow them.
    EXPECT_EQ(run.store.folders.announcements, QStringLiteral("/home/ข้อมูล/tape"));
    // The dialog of this run is made here, after the load, so its pages have to fill themselves
    // from the restored store without having seen a change signal.
    EXPECT_EQ(run.dialog()->dataFoldersPage()->folderEdit(DataFoldersPage::kAnnouncementFolder)->text(),
        QStringLiteral("/home/ข้อมูล/tape"));
    EXPECT_EQ(run.store.folders.fares, QStringLiteral("C:\\運賃"));
    // Whether a control is enabled is not in the file; it has to follow from the restored check
    // boxes. Stop order was saved checked, so its list is enabled, while ticket number was saved
    // unchecked and its list further down is not.
    EXPECT_TRUE(run.dialog()->digitsPage()->slotList(DigitsPage::kStopOrder)->isEnabled());
    EXPECT_TRUE(run.dialog()->digitsPage()->countFromZeroCheck()->isEnabled());
    EXPECT_TRUE(run.dialog()->digitsPage()->countFromZeroCheck()->isChecked());
    EXPECT_TRUE(run.dialog()->digitsPage()->dataColumnList()->isEnabled());
    EXPECT_EQ(run.dialog()->digitsPage()->dataColumnList()->currentIndex(), 120);
    EXPECT_FALSE(run.dialog()->digitsPage()->slotList(DigitsPage::kTicketNumber)->isEnabled());
    EXPECT_EQ(run.dialog()->stopNamePage()->prefixModeList()->currentIndex(), 1);
    EXPECT_EQ(run.dialog()->digitsPage()->previewDigit()->litColour(), 0x00030303);
    ASSERT_NE(run.dialog()->ticketPreviewPage(), nullptr);
    // The dialog is not shown in this test, so isVisible() would be false for its frames in any
    // case. isHidden() tells whether a frame itself was hidden, which is what the restored preview
    // check box decides.
    EXPECT_FALSE(run.dialog()->ticketPreviewPage()->pluginFrame()->isHidden());
    EXPECT_FALSE(run.dialog()->ticketPreviewPage()->dateFrame()->isHidden());
    EXPECT_EQ(run.store.sounds.preAnnouncement.byFlag[0], QStringLiteral("flag1.wav"));
    EXPECT_EQ(run.store.customColours[3], 0x00C0FFEE);
    EXPECT_EQ(run.store.ticketPreview.fixedDate, QStringLiteral("2026/12/20"));
}

// Every stored setting away from its default, in values each control takes.
OptionValues everyOptionChanged()
{
    using O = OptionValues;
    constexpr auto on = O::Check::Checked;
    OptionValues o;
    o.folders = {QStringLiteral("C:\\運賃\\fares"), QStringLiteral("/home/ข้อมูล/tape")};
    // This box is left unchecked while the others are checked, because it is the one that starts
    // out checked.
    o.ticketNumbers = {.shown = O::Check::Unchecked,
        .scheme = O::TicketNumbering::BlankThenTwo,
        .zeroPadded = on,
        .colours = {0x00112233, 0x00445566, 0x00778899}};
    o.boardPictures = {.source = O::PictureSource::PerState,
        .byState = {O::PictureChoice::UserFile, O::PictureChoice::UserFile, O::PictureChoice::UserFile},
        .files = {QStringLiteral("off.bmp"), QStringLiteral("on1.gif"), QStringLiteral("on2.jpg")}};
    o.digitColours = {.back = 0x00010101, .unlit = 0x00020202, .lit = 0x00030303};
    // The four slots differ, so two info digits that swapped their slots would show in the
    // comparison.
    o.infoDigits = {.stopOrder = {on, 5},
        .ticketNumber = {on, 6},
        .route = {on, 7},
        .column = {on, 8},
        .countFromZero = on,
        .dataColumn = 120};
    o.stopName = {.backColour = 0x00111111,
        .nameColour = 0x00222222,
        .font = O::SignFont::KanjiMinchoRestGothic,
        .bold = on,
        .prefixMode = O::PrefixMode::SameSize,
        .prefixColour = 0x00333333,
        .prefixFont = O::PrefixFont::HaMincho,
        .prefixBold = on};
    auto& sounds = o.sounds;
    sounds.routeSetting = QStringLiteral("route.wav");
    sounds.keys = QStringLiteral("key.wav");
    // The column has to be an index the list really has: it offers 150 items, so 0 to 149 are
    // valid, and a larger number would stop the restore part way.
    sounds.stepping = {.choice = O::SoundChoice::ByValue,
        .fixed = QStringLiteral("step.wav"),
        .byColumn = {QStringLiteral("c1.wav"), QStringLiteral("c2.wav"), QStringLiteral("c3.wav")},
        .column = 42,
        .playback = O::Playback::Synchronous};
    sounds.preAnnouncement = {.choice = O::SoundChoice::ByValue,
        .fixed = QStringLiteral("melody.mid"),
        .byFlag = {QStringLiteral("f1.wav"), QStringLiteral("f2.wav"), QStringLiteral("f3.wav")},
        .playback = O::Playback::Asynchronous};
    o.ticketPreview = {.enabled = on,
        .pluginPath = QStringLiteral("/p/none.4RI"),
        .dateMode = OptionValues::TicketDateMode::FixedDate,
        .fixedDate = QStringLiteral("2001/02/03")};
    // Seventeen different colours, from 0x00100000 up to 0x00100010, so a shifted or shortened
    // array cannot compare equal.
    for (int i = 0; i < 17; ++i)
        o.customColours[std::size_t(i)] = 0x00100000 + i;
    return o;
}

// Goes round twice: save, load in a fresh run, save again. Comparing the records finds a field
// lost on the way in, comparing the two files finds one altered on the way out. The check against
// the defaults comes first because a field left at its default would pass even if it were not
// stored at all.
TEST_F(SettingsStorageFixture, EverySettingSurvivesACloseAndARestartByteForByte)
{
    const OptionValues options = everyOptionChanged();
    const ConsoleState console {.hiddenFrame = 1,
        .scrollSpeed = 7,
        .scrollInterval = 2500,
        .lateNight = 1,
        .ticketPreviewOpen = 1,
        .left = -30000,
        .top = 99990};
    const BoardPosition board {.left = -4500, .top = 150000};
    DigitModes modes;
    // All three numbers are at least 1, so none can be mistaken for the default 0. Entry 5, for
    // example, becomes shift 2, zero mode 3 and fill zero 1.
    for (int i = 0; i < 12; ++i)
        modes[std::size_t(i)] = {qint16(1 + i % 2), qint16(1 + i % 3), 1};

    // No stored field keeps its default; only the middle date button, whose group of three
    // moves from the first to the last, and the count that is always 12 stay as they were.
    const SettingsImage changed = settingsschema::imageOf({options, console, board, modes});
    const SettingsImage defaults = settingsschema::imageOf({});
    // A field's position in this table is also its index in an image, which is why i serves for
    // both below.
    const auto fields = settingsschema::fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const QString name = fields[i].name();
        if (name == QStringLiteral("Option4(1)") || fields[i].isConstant) continue;
        // A field keeps either a number or a text, so a difference in one of the two is enough.
        EXPECT_TRUE(changed.number(i) != defaults.number(i) || changed.text(i) != defaults.text(i))
            << name.toStdString();
    }

    QByteArray first;
    {
        ProgramRun run;
        // Made before the values arrive, so that the dialog reacts to changed() and fills its
        // controls. A control that altered a value while being filled would write it back, which
        // the comparison of the store below would catch.
        run.dialog();
        run.store.values() = options;
        emit run.store.changed();
        run.console.state = console;
        run.panel.form = board;
        for (int i = 1; i <= 12; ++i) {
            const DigitModeEntry& e = modes[std::size_t(i - 1)];
            run.panel.fareDigits[i]->setShift(e.shift);
            run.panel.fareDigits[i]->setZeroMode(e.zeroMode);
            run.panel.fareDigits[i]->setFillZero(e.fillZero);
        }
        // Showing the store in the dialog changed none of it.
        EXPECT_EQ(run.store.values(), options);
        ASSERT_TRUE(saveSettingsFile(run.ports(path)));
        first = readAll(path);
    }

    // This run has its own defaults and no dialog, so the file is its one source for the changed
    // values.
    ProgramRun restarted;
    ASSERT_TRUE(loadSettingsFile(restarted.ports(path)));
    EXPECT_TRUE(restarted.messages.empty());

    // Field for field: the option store, the console's and the window's records, the digits.
    EXPECT_EQ(restarted.store.folders, options.folders);
    EXPECT_EQ(restarted.store.ticketNumbers, options.ticketNumbers);
    EXPECT_EQ(restarted.store.boardPictures, options.boardPictures);
    EXPECT_EQ(restarted.store.digitColours, options.digitColours);
    EXPECT_EQ(restarted.store.infoDigits, options.infoDigits);
    EXPECT_EQ(restarted.store.stopName, options.stopName);
    EXPECT_EQ(restarted.store.sounds, options.sounds);
    EXPECT_EQ(restarted.store.ticketPreview, options.ticketPreview);
    EXPECT_EQ(restarted.store.customColours, options.customColours);
    // The comparisons above name the group that differs; this one covers the whole record,
    // including a group added later and not listed there.
    EXPECT_EQ(restarted.store.values(), options);
    // Exactly one record: the console has to be restored once, not once per value.
    ASSERT_EQ(restarted.console.restored.size(), 1u);
    EXPECT_EQ(restarted.console.restored[0], console);
    EXPECT_EQ(restarted.panel.form, board);
    for (int i = 1; i <= 12; ++i) {
        const DigitModeEntry& e = modes[std::size_t(i - 1)];
        EXPECT_EQ(restarted.panel.fareDigits[i]->shift(), e.shift) << i;
        EXPECT_EQ(restarted.panel.fareDigits[i]->zeroMode(), e.zeroMode) << i;
        EXPECT_EQ(restarted.panel.fareDigits[i]->fillZero(), e.fillZero) << i;
    }

    // Byte for byte: closing the restarted program writes the same file.
    ASSERT_TRUE(saveSettingsFile(restarted.ports(path)));
    EXPECT_EQ(readAll(path).toHex(), first.toHex());
}

// The restore goes through the fields in order and is not rolled back. What comes before the bad
// value stays applied, and the rest keeps its start values. The fields set below lie on both sides
// of Combo1 to show where the line runs.
TEST_F(SettingsStorageFixture, AListIndexBeyondItsItemsStopsTheRestoreThere)
{
    SettingsImage image;
    {
        ProgramRun source;
        SettingsValues values;
        values.options = source.store.values();
        image = settingsschema::imageOf(values);
    }
    image.setText(fieldAt("Text2(0)"), QStringLiteral("/restored"));
    // This is the colour of the lit digit parts, read back from a fare digit of the panel at the
    // end of the test.
    image.setNumber(fieldAt("Command8(2)"), 0x00050505);
    image.setText(fieldAt("txtSelectSound(7)"), QStringLiteral("step.wav")); // before Combo1
    image.setNumber(fieldAt("Combo1"), 200); // Combo1 has 150 items
    image.setText(fieldAt("txtSelectSound(8)"), QStringLiteral("one.wav")); // after it
    image.setNumber(fieldAt("frmCtl.HiddenFrame"), 1);
    writeAll(path, settingsfile::write(image));

    ProgramRun run;
    EXPECT_FALSE(loadSettingsFile(run.ports(path)));
    ASSERT_EQ(run.messages.size(), 1);
    // 380 is the code reported for a value a control does not accept; failures of the file itself
    // are reported with 75.
    EXPECT_TRUE(run.messages[0].startsWith(QStringLiteral("エラー Code:380\r\n内容:")))
        << run.messages[0].toStdString();
    EXPECT_NE(run.messages[0].indexOf(QStringLiteral("Combo1")), -1);
    // Kept: the pushes into the panel and every control before Combo1.
    EXPECT_EQ(run.panel.fareDigits[5]->value(), QVariant(QStringLiteral(" ")));
    EXPECT_EQ(run.panel.fareDigits[5]->litColour(), 0x00050505);
    EXPECT_EQ(run.store.folders.fares, QStringLiteral("/restored"));
    EXPECT_EQ(run.dialog()->dataFoldersPage()->folderEdit(DataFoldersPage::kFareFolder)->text(),
        QStringLiteral("/restored"));
    EXPECT_EQ(run.store.sounds.stepping.fixed, QStringLiteral("step.wav"));
    // Not reached: Combo1 itself, what follows it, the console, the window and applyOptions.
    EXPECT_EQ(run.store.sounds.stepping.column, 0);
    EXPECT_TRUE(run.store.sounds.stepping.byColumn[0].isEmpty());
    EXPECT_TRUE(run.console.restored.empty());
    EXPECT_TRUE(run.panel.setForms.empty());
    // A complete load replays the click twice, once inside restoreOptions and once from
    // applyOptions. A single click therefore shows that applyOptions was not run.
    EXPECT_EQ(run.backlight.clicks.size(), 1u); // only restoreOptions's replay
}

// A file that is too short is not an error: the load succeeds without a message, and the fields
// beyond the end count as 0 or empty. They do overwrite what the program had, so start values do
// not survive for them.
TEST_F(SettingsStorageFixture, AFileThatEndsEarlyAppliesZerosAndEmptyTexts)
{
    SettingsImage image;
    image.setText(fieldAt("Text2(0)"), QStringLiteral("/fare"));
    image.setNumber(fieldAt("Check1"), 1);
    for (int i : {0, 3, 4, 7})
        image.setNumber(fieldAt(QStringLiteral("Option3(%1)").arg(i)), -1);
    // Twenty bytes reach past the two folder texts and the check box, but not past the three
    // four-byte colours behind it. The picture buttons set above are therefore lost with the rest.
    writeAll(path, settingsfile::write(image).left(20)); // ends inside the panel settings

    ProgramRun run;
    // Gives the store a text to lose: the file holds an empty one here, which has to replace it.
    run.store.folders.announcements = QStringLiteral("/old");
    EXPECT_TRUE(loadSettingsFile(run.ports(path)));
    EXPECT_TRUE(run.messages.empty());
    EXPECT_EQ(run.store.folders.fares, QStringLiteral("/fare"));
    EXPECT_TRUE(run.store.folders.announcements.isEmpty());
    EXPECT_EQ(run.store.ticketNumbers.shown, OptionValues::Check::Checked);
    using PictureChoice = OptionValues::PictureChoice;
    // With all its buttons read as 0, an option group has no button pressed. That is a state of
    // its own, NoneSelected, and not the group's default choice.
    const OptionStore::BoardPictures noSelection {.source = OptionValues::PictureSource::NoneSelected,
        .byState = {PictureChoice::NoneSelected, PictureChoice::NoneSelected, PictureChoice::NoneSelected},
        .files = {}};
    EXPECT_EQ(run.store.boardPictures, noSelection);
    EXPECT_FALSE(run.dialog()->boardPage()->builtInForAllButton()->isChecked());
    EXPECT_FALSE(run.dialog()->boardPage()->perStateButton()->isChecked());
    EXPECT_EQ(run.store.sounds.stepping.playback, OptionValues::Playback::NoneSelected);
    // The start value was the clock's date; the missing text replaces it with an empty one.
    EXPECT_TRUE(run.store.ticketPreview.fixedDate.isEmpty());
    ASSERT_EQ(run.console.restored.size(), 1u);
    EXPECT_EQ(run.console.restored[0].left, 0);
    EXPECT_EQ(run.panel.sign->backColour(), 0);
}

TEST_F(SettingsStorageFixture, AFailedWriteKeepsThePreviousFile)
{
    ProgramRun run;
    run.store.folders.fares = QStringLiteral("/kept");
    ASSERT_TRUE(saveSettingsFile(run.ports(path)));
    const QByteArray before = readAll(path);

    // A full disk: the file size limit lets no more than 64 bytes be written.
    run.store.folders.fares = QStringLiteral("/lost");
    // The limit holds for the whole process, so the old one is kept and put back right after the
    // save, before the checks run. Only the soft limit is lowered, because an ordinary user may
    // raise that again up to the hard one.
    struct rlimit old { };
    getrlimit(RLIMIT_FSIZE, &old);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error that the save can report. It has to be ignored before the limit
    // drops and restored after the limit is back.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Far less than a settings file needs: the 17 custom colours alone take 68 bytes.
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = saveSettingsFile(run.ports(path));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    ASSERT_EQ(run.messages.size(), 1);
    EXPECT_TRUE(run.messages[0].startsWith(QStringLiteral("エラー Code:75\r\n内容:")))
        << run.messages[0].toStdString();
    EXPECT_EQ(readAll(path), before);
    // The folder holds the settings file and nothing else, so the failed save left no partial file
    // behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("fareboard.in4")});
}

// A real full disk: the settings file stays as it was and the message says so.
TEST_F(SettingsStorageFixture, AFullDiskKeepsThePreviousFile)
{
    SmallDisk disk(16);
    // Skips the test where the small disk cannot be mounted.
    SKIP_WITHOUT_MOUNT(disk);
    const QString onDisk = disk.path(QStringLiteral("fareboard.in4"));
    ProgramRun run;
    run.store.folders.fares = QStringLiteral("/kept");
    // The first save has to succeed while there is still room; the disk is filled afterwards.
    ASSERT_TRUE(saveSettingsFile(run.ports(onDisk)));
    const QByteArray before = readAll(onDisk);
    ASSERT_TRUE(disk.fillLeavingPages(0));
    run.store.folders.fares = QStringLiteral("/lost");
    EXPECT_FALSE(saveSettingsFile(run.ports(onDisk)));
    ASSERT_EQ(run.messages.size(), 1);
    EXPECT_TRUE(run.messages[0].contains(fileerrors::textOf(ENOSPC))) << run.messages[0].toStdString();
    EXPECT_EQ(readAll(onDisk), before);
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), QStringList {QStringLiteral("fareboard.in4")});
}

TEST_F(SettingsStorageFixture, AnUnreadableFileShowsTheMessageAndChangesNothing)
{
    // Something exists under this name but cannot be read as a file. Unlike a missing file, this
    // has to give a message.
    ASSERT_TRUE(QDir().mkpath(path)); // a folder under the settings file's name
    ProgramRun run;
    EXPECT_FALSE(loadSettingsFile(run.ports(path)));
    ASSERT_EQ(run.messages.size(), 1);
    EXPECT_TRUE(run.messages[0].startsWith(QStringLiteral("エラー Code:75\r\n内容:")));
    EXPECT_TRUE(run.log.empty());
}

TEST_F(SettingsStorageFixture, APipeOrADeviceIsNotAFileAndNeverHangsTheStart)
{
    // The settings file's name a named pipe with no writer (a blocking open would wait for
    // good), then a link to a device: each is a read failure with its message.
    const QString device = dir.filePath(QStringLiteral("device.in4"));
    ASSERT_TRUE(fifo::make(path));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    for (const QString& file : {path, device}) {
        ProgramRun run;
        // Starts as the opposite of the expected result, so the check below also fails if the call
        // did not run to its end.
        bool loaded = true;
        EXPECT_TRUE(fifo::endsInTime(file, [&] { loaded = loadSettingsFile(run.ports(file)); }))
            << file.toStdString();
        EXPECT_FALSE(loaded);
        ASSERT_EQ(run.messages.size(), 1);
        EXPECT_EQ(run.messages[0],
            settingsErrorText(settingserror::kFileAccess,
                QStringLiteral("設定ファイルを読み込めません。%1（%2）")
                    .arg(regularfile::notAFileText(), file)));
        EXPECT_TRUE(run.log.empty());
    }
    // The close does not write into the pipe (which would wait for a reader) nor replace it: it
    // reports the failure like any other.
    for (const QString& file : {path, device}) {
        ProgramRun run;
        bool saved = true;
        EXPECT_TRUE(fifo::endsInTime(file, [&] { saved = saveSettingsFile(run.ports(file)); }))
            << file.toStdString();
        EXPECT_FALSE(saved);
        ASSERT_EQ(run.messages.size(), 1);
        EXPECT_EQ(run.messages[0],
            settingsErrorText(settingserror::kFileAccess,
                QStringLiteral("設定ファイルを書き込めません。%1（%2）")
                    .arg(regularfile::notAFileText(), file)));
    }
    // The pipe and the link are still what they were. A save that wrote a new file and renamed it
    // over the name would have replaced them.
    EXPECT_FALSE(regularfile::isRegularFile(path));
    EXPECT_TRUE(QFileInfo(device).isSymLink());
}

// Without a path the load behaves as on a first start and stays silent. The save has nowhere to
// put the values, which would be lost, so it reports a file access failure.
TEST(SettingsStoragePath, AnEmptyPathIsNotReadAndNotWrittenAnywhere)
{
    ProgramRun run;
    EXPECT_FALSE(loadSettingsFile(run.ports(QString())));
    EXPECT_TRUE(run.messages.empty());
    EXPECT_FALSE(saveSettingsFile(run.ports(QString())));
    ASSERT_EQ(run.messages.size(), 1);
    EXPECT_TRUE(run.messages[0].startsWith(QStringLiteral("エラー Code:75\r\n内容:")));
    // A message without an owner, without an icon, under the program's title.
    EXPECT_TRUE(run.dialogs.messages[0].startsWith(QStringLiteral("ミモザ|エラー Code:75\r\n")));
    EXPECT_EQ(run.dialogs.owners, std::vector<QWidget*> {nullptr});
}

// The settings path and a failed write as an ordinary user. Root passes every writability check,
// so these run through run-unprivileged.sh (the ctest entry settings_storage_unprivileged drops
// to nobody) and skip when they find themselves running as root.
struct SettingsAsUser : ::testing::Test {
    QTemporaryDir dir;
    QString program; // the program's folder
    QString config; // the user's configuration folder
    void SetUp() override
    {
        // The skip leaves SetUp before the folders are named, so program is still empty when
        // TearDown runs.
        if (::geteuid() == 0) GTEST_SKIP() << "running as root; see the test settings_storage_unprivileged";
        ASSERT_TRUE(dir.isValid());
        program = dir.filePath(QStringLiteral("bin"));
        config = dir.filePath(QStringLiteral("config"));
        ASSERT_TRUE(QDir().mkpath(program));
        ASSERT_TRUE(QDir().mkpath(config));
    }
    void TearDown() override
    {
        // Gives the write permission back so that the temporary folder, which is removed after
        // this, can delete what is inside. The program folder is empty text if the test was
        // skipped.
        if (!program.isEmpty())
            QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // True only if the folder really cannot be written afterwards; changing the permission bits
    // alone would not prove that. Files in it can still be listed and read, but none can be
    // created or removed.
    bool makeReadOnly(const QString& folder)
    {
        return QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner)
            && !QFileInfo(folder).isWritable();
    }
    QString beside() const { return QDir(program).filePath(QStringLiteral("fareboard.in4")); }
    QString inConfig() const { return QDir(config).filePath(QStringLiteral("fareboard/fareboard.in4")); }
    // Chooses anew on each call, so a test can change the folder between calls and see the choice
    // change.
    QString chosen() const
    {
        return programinfo::chooseSettingsPath(program, QStringLiteral("fareboard"), config);
    }
};

TEST_F(SettingsAsUser, ThePathIsBesideTheProgramWhenAFileIsThereOrTheFolderCanBeWritten)
{
    EXPECT_EQ(chosen(), beside()); // a folder that can be written, no file yet

    writeAll(beside(), QByteArray(320, '\0'));
    ASSERT_TRUE(makeReadOnly(program));
    EXPECT_EQ(chosen(), beside()); // a read-only folder that holds the file

    // Removing a file needs write permission on its folder, so the permission is given back for
    // this step and taken away again.
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(QFile::remove(beside()));
    ASSERT_TRUE(makeReadOnly(program));
    EXPECT_EQ(chosen(), inConfig()); // a read-only folder without a file
    EXPECT_EQ(programinfo::chooseSettingsPath(
                  dir.filePath(QStringLiteral("gone")), QStringLiteral("fareboard"), config),
        inConfig()); // a folder that is not there
}

// Root may write in /usr/bin: an installed program still keeps its settings in the user's
// configuration folder, unless a settings file is already beside it.
TEST(SettingsPath, AnInstalledProgramKeepsItsSettingsInTheConfigurationFolder)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    const QString config = prefix.filePath(QStringLiteral("config"));
    // Just the program's folder is made. The configuration folder does not exist, and the choice
    // has to come out right without it.
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString beside = QDir(bin).filePath(QStringLiteral("fareboard.in4"));
    const QString inConfig = QDir(config).filePath(QStringLiteral("fareboard/fareboard.in4"));
    const auto chosen
        = [&] { return programinfo::chooseSettingsPath(bin, QStringLiteral("fareboard"), config); };

    EXPECT_EQ(chosen(), beside); // a build: no installed data beside it
    // This folder next to bin is what marks the program as installed. From here on, being able to
    // write in bin no longer decides.
    ASSERT_TRUE(QDir().mkpath(prefix.filePath(QStringLiteral("share/fareboard"))));
    EXPECT_EQ(chosen(), inConfig); // installed, its folder writable all the same
    // The file stays empty: that it exists is enough for the choice, whatever it contains.
    QFile file(beside);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(chosen(), beside); // a settings file beside it is still the one used
}

TEST_F(SettingsAsUser, AFileInAReadOnlyFolderIsReadAndAFailedWriteKeepsIt)
{
    {
        ProgramRun run;
        run.store.folders.fares = QStringLiteral("/kept");
        ASSERT_TRUE(saveSettingsFile(run.ports(beside())));
    }
    const QByteArray before = readAll(beside());
    ASSERT_TRUE(makeReadOnly(program));

    // The next start reads the file beside the program, though its folder cannot be written.
    const QString path = chosen();
    // The rest of the test makes sense only if the file beside the program was chosen, so it stops
    // here otherwise.
    ASSERT_EQ(path, beside());
    ProgramRun run;
    EXPECT_TRUE(loadSettingsFile(run.ports(path)));
    EXPECT_TRUE(run.messages.empty());
    EXPECT_EQ(run.store.folders.fares, QStringLiteral("/kept"));

    // Its close cannot write there: the message, the old file, nothing anywhere else.
    run.store.folders.fares = QStringLiteral("/changed");
    EXPECT_FALSE(saveSettingsFile(run.ports(path)));
    ASSERT_EQ(run.messages.size(), 1);
    EXPECT_TRUE(run.messages[0].startsWith(QStringLiteral("エラー Code:75\r\n内容:")))
        << run.messages[0].toStdString();
    EXPECT_EQ(readAll(beside()), before);
    // Neither a partial file beside the old one nor a second settings file in the configuration
    // folder: a failed save does not move to another place.
    EXPECT_EQ(QDir(program).entryList(QDir::Files), QStringList {QStringLiteral("fareboard.in4")});
    EXPECT_FALSE(QFileInfo::exists(inConfig()));
}

TEST_F(SettingsAsUser, AFolderThatTurnsReadOnlyDuringTheRunGivesTheMessageAtClose)
{
    const QString path = chosen(); // decided at start, while the folder can be written
    ASSERT_EQ(path, beside());
    ProgramRun run;
    EXPECT_FALSE(loadSettingsFile(run.ports(path))); // first start: nothing to read
    EXPECT_TRUE(run.messages.empty());

    ASSERT_TRUE(makeReadOnly(program));
    // The path from the start is still used. Choosing again now would give the configuration
    // folder, since the program's folder is read-only and holds no file, but the close reports the
    // failure instead of changing places.
    EXPECT_FALSE(saveSettingsFile(run.ports(path)));
    ASSERT_EQ(run.messages.size(), 1);
    EXPECT_TRUE(run.messages[0].startsWith(QStringLiteral("エラー Code:75\r\n内容:")))
        << run.messages[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(beside()));
    EXPECT_FALSE(QFileInfo::exists(inConfig()));
}

TEST(SettingsStoragePath, BesideTheProgramNamedAfterIt)
{
    // The name comes from the running program, here the test program itself, so renaming that
    // program means changing the expected name below. Just the end of the path is compared, as the
    // folder depends on the build.
    const QString path = settingsFilePath();
    EXPECT_TRUE(path.endsWith(QLatin1Char('/') + programinfo::baseName() + QStringLiteral(".in4")));
    EXPECT_EQ(programinfo::baseName(), QStringLiteral("settings_storage_tests"));
}

} // namespace
