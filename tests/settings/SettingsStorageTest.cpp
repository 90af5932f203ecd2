// The settings file at start-up and close: first start, the written bytes, restoring every
// target in its order, a value that stops the restore, a failed write and a path in another
// script.
#include "OptionsFixtures.h"

#include "SettingsStorage.h"
#include "OptionExchange.h"
#include "OptionStore.h"
#include "ProgramInfo.h"
#include "TicketPreviewPage.h"
#include "SettingsCodec.h"
#include "OptionsDialog.h"
#include "BoardPage.h"
#include "DataFoldersPage.h"
#include "DigitsPage.h"
#include "StopNamePage.h"

#include "PreviewDigit.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// One program run: store, dialog, display window, console.
struct ProgramRun {
    OptionStore store;
    FakePanel panel;
    FakeBacklight backlight;
    FakeTicketConsole ticket;
    FakeCtrl console;
    FixedClock clock;
    std::unique_ptr<OptionsDialog> dlg;
    std::vector<QString> messages;
    std::vector<QString> log;

    ProgramRun()
    {
        clock.at = QDateTime(QDate(2026, 12, 20), QTime(9, 0));
        dlg = std::make_unique<OptionsDialog>(store, panel, backlight, ticket, nullptr, &clock);
        panel.log = &log;
        backlight.log = &log;
        console.log = &log;
    }
    SettingsStorageLinks links(const QString& path)
    {
        return SettingsStorageLinks {
            store, *dlg, console, panel, [this](const QString& m) { messages.push_back(m); }, path};
    }
};

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct SettingsStorageFixture : ::testing::Test {
    QTemporaryDir dir;
    QString path;
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("fareboard.in4"));
    }
};

TEST_F(SettingsStorageFixture, FirstStartReadsNothingAndCloseCreatesTheFile)
{
    ProgramRun run;
    run.panel.degit[1]->setValue(0);
    run.panel.degit[1]->setShift(1);
    EXPECT_FALSE(loadSettingsFile(run.links(path)));
    EXPECT_TRUE(run.messages.empty());
    EXPECT_TRUE(run.log.empty()); // nothing restored, applyOptions not run
    EXPECT_EQ(run.panel.degit[1]->Value(), QVariant(0));
    EXPECT_FALSE(QFile::exists(path));

    run.console.state = {1, 5, 1500, 0, 1, 12000, 9000};
    run.panel.form = {30, 45};
    run.store.customColours[16] = 0x00FEDCBA;
    EXPECT_TRUE(saveSettingsFile(run.links(path)));
    const QByteArray bytes = readAll(path);
    // Every text empty but the fixed date "2026/12/20".
    EXPECT_EQ(bytes.size(), settingsfile::kEmptyFileSize + 10);

    SettingsImage expected;
    GetOptionInfo(run.store, expected.options);
    expected.ctrlData = run.console.state;
    expected.form = run.panel.form;
    expected.custColors = run.store.customColours;
    for (int i = 0; i < 12; ++i)
        expected.digitModes[i] = DigitModeEntry {run.panel.degit[i + 1]->Shift(),
            run.panel.degit[i + 1]->zeroMode(), run.panel.degit[i + 1]->fillZero()};
    EXPECT_EQ(expected.digitModes[0].Shift, 1);
    EXPECT_EQ(bytes.toHex(), settingsfile::write(expected).toHex());
    EXPECT_EQ(bytes.mid(bytes.size() - 74, 2), QByteArray::fromHex("0c00"));
    EXPECT_TRUE(run.messages.empty());
}

TEST_F(SettingsStorageFixture, RestoresEveryTargetInOrder)
{
    {
        ProgramRun first;
        OptionStore& s = first.store;
        s.folders
            = {QStringLiteral("C:\\運賃"), QStringLiteral("/home/ข้อมูล/tape")}; // the second has no CP932 form
        s.infoDigits = {.stopOrder = {1, 5},
            .ticketNumber = {0, 0},
            .route = {0, 0},
            .column = {1, 7},
            .countFromZero = 1,
            .dataColumn = 120};
        s.digitColours = {0x00010101, 0x00020202, 0x00030303};
        s.stopName.backColour = 0x00111111;
        s.stopName.nameColour = 0x00222222;
        s.stopName.prefixColour = 0x00333333;
        s.stopName.prefixMode = 1;
        s.stopName.prefixFont = 2;
        s.stopName.prefixBold = 1;
        s.stopName.font = 3;
        s.ticketPreview.enabled = 1;
        s.sounds.stepping.synchronous = -1;
        s.sounds.stepping.asynchronous = 0;
        s.sounds.preAnnouncement.byFlag[0] = QStringLiteral("flag1.wav");
        s.customColours[3] = 0x00C0FFEE;
        emit s.changed();
        for (int i = 1; i <= 12; ++i) {
            first.panel.degit[i]->setShift(qint16(i % 3));
            first.panel.degit[i]->setZeroMode(qint16(i % 4));
            first.panel.degit[i]->setFillZero(qint16(i % 2));
        }
        // Positions outside any screen are kept as they are.
        first.console.state = {1, 7, 2500, 1, 1, -30000, 99990};
        first.panel.form = {-4500, 150000};
        ASSERT_TRUE(saveSettingsFile(first.links(path)));
    }

    ProgramRun run;
    run.backlight.selected = 1;
    for (int i = 1; i <= 12; ++i)
        run.panel.degit[i]->setValue(123);
    EXPECT_TRUE(loadSettingsFile(run.links(path)));
    EXPECT_TRUE(run.messages.empty());

    // Order: the backlight inside SetOptionInfo, the console, the window, then applyOptions's replay.
    EXPECT_EQ(run.log,
        (std::vector<QString> {QStringLiteral("Option4_Click(1)"), QStringLiteral("SetCtrlDataInfo"),
            QStringLiteral("SetFormInfo"), QStringLiteral("Option4_Click(1)")}));
    // Digits: modes per window, colours, blanked.
    for (int i = 1; i <= 12; ++i) {
        FareDigit* d = run.panel.degit[i];
        EXPECT_EQ(d->Shift(), i % 3) << i;
        EXPECT_EQ(d->zeroMode(), i % 4) << i;
        EXPECT_EQ(d->fillZero(), i % 2) << i;
        EXPECT_EQ(d->Value(), QVariant(QStringLiteral(" "))) << i;
        EXPECT_EQ(d->litColour(), 0x00030303) << i;
    }
    EXPECT_EQ(run.panel.timeDegit[0]->backColour(), 0x00010101);
    EXPECT_EQ(run.panel.chimei->prefixColour(), 0x00333333);
    EXPECT_EQ(run.panel.chimei->prefixMode(), 1);
    EXPECT_EQ(run.panel.chimei->prefixFontMode(), 2);
    EXPECT_TRUE(run.panel.chimei->prefixBold());
    EXPECT_EQ(run.panel.chimei->fontMode(), 3); // from applyOptions

    // Console and window.
    ASSERT_EQ(run.console.restored.size(), 1u);
    EXPECT_EQ(run.console.restored[0].HiddenFrame, 1);
    EXPECT_EQ(run.console.restored[0].Left, -30000);
    EXPECT_EQ(run.console.restored[0].Top, 99990);
    EXPECT_EQ(run.console.restored[0].HScroll1, 2500);
    EXPECT_EQ(run.panel.form.Left, -4500);
    EXPECT_EQ(run.panel.form.Top, 150000);

    // The dialog shows the values and its rules follow them.
    EXPECT_EQ(run.store.folders.announcements, QStringLiteral("/home/ข้อมูล/tape"));
    EXPECT_EQ(run.dlg->dataFoldersPage()->folderEdit(DataFoldersPage::kAnnouncementFolder)->text(),
        QStringLiteral("/home/ข้อมูล/tape"));
    EXPECT_EQ(run.store.folders.fares, QStringLiteral("C:\\運賃"));
    EXPECT_TRUE(run.dlg->digitsPage()->slotList(DigitsPage::kStopOrder)->isEnabled());
    EXPECT_TRUE(run.dlg->digitsPage()->countFromZeroCheck()->isEnabled());
    EXPECT_TRUE(run.dlg->digitsPage()->countFromZeroCheck()->isChecked());
    EXPECT_TRUE(run.dlg->digitsPage()->dataColumnList()->isEnabled());
    EXPECT_EQ(run.dlg->digitsPage()->dataColumnList()->currentIndex(), 120);
    EXPECT_FALSE(run.dlg->digitsPage()->slotList(DigitsPage::kTicketNumber)->isEnabled());
    EXPECT_EQ(run.dlg->stopNamePage()->prefixModeList()->currentIndex(), 1);
    EXPECT_EQ(run.dlg->digitsPage()->previewDigit()->litColour(), 0x00030303);
    ASSERT_NE(run.dlg->ticketPreviewPage(), nullptr);
    EXPECT_FALSE(run.dlg->ticketPreviewPage()->pluginFrame()->isHidden());
    EXPECT_FALSE(run.dlg->ticketPreviewPage()->dateFrame()->isHidden());
    EXPECT_EQ(run.store.sounds.preAnnouncement.byFlag[0], QStringLiteral("flag1.wav"));
    EXPECT_EQ(run.store.customColours[3], 0x00C0FFEE);
    EXPECT_EQ(run.store.ticketPreview.fixedDate, QStringLiteral("2026/12/20"));
}

TEST_F(SettingsStorageFixture, AListIndexBeyondItsItemsStopsTheRestoreThere)
{
    SettingsImage image;
    {
        ProgramRun source;
        GetOptionInfo(source.store, image.options);
    }
    image.options.dataFolder.Text2[0] = QStringLiteral("/restored");
    image.options.digitParts.Command8[2] = 0x00050505;
    image.options.sound.txtSelectSound[7] = QStringLiteral("step.wav"); // before Combo1
    image.options.sound.Combo1 = 200; // Combo1 has 150 items
    image.options.sound.txtSelectSound[8] = QStringLiteral("one.wav"); // after it
    image.ctrlData.HiddenFrame = 1;
    writeAll(path, settingsfile::write(image));

    ProgramRun run;
    EXPECT_FALSE(loadSettingsFile(run.links(path)));
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_TRUE(run.messages[0].startsWith(QStringLiteral("エラー Code:380\r\n内容:")))
        << run.messages[0].toStdString();
    EXPECT_NE(run.messages[0].indexOf(QStringLiteral("Combo1")), -1);
    // Kept: the pushes into the panel and every control before Combo1.
    EXPECT_EQ(run.panel.degit[5]->Value(), QVariant(QStringLiteral(" ")));
    EXPECT_EQ(run.panel.degit[5]->litColour(), 0x00050505);
    EXPECT_EQ(run.store.folders.fares, QStringLiteral("/restored"));
    EXPECT_EQ(run.dlg->dataFoldersPage()->folderEdit(DataFoldersPage::kFareFolder)->text(),
        QStringLiteral("/restored"));
    EXPECT_EQ(run.store.sounds.stepping.fixed, QStringLiteral("step.wav"));
    // Not reached: Combo1 itself, what follows it, the console, the window and applyOptions.
    EXPECT_EQ(run.store.sounds.stepping.column, 0);
    EXPECT_TRUE(run.store.sounds.stepping.byColumn[0].isEmpty());
    EXPECT_TRUE(run.console.restored.empty());
    EXPECT_TRUE(run.panel.setForms.empty());
    EXPECT_EQ(run.backlight.clicks.size(), 1u); // only SetOptionInfo's replay
}

TEST_F(SettingsStorageFixture, AFileThatEndsEarlyAppliesZerosAndEmptyTexts)
{
    SettingsImage image;
    image.options.dataFolder.Text2[0] = QStringLiteral("/fare");
    image.options.panel.Check1 = 1;
    image.options.panel.Option3 = {-1, 0, 0, -1, -1, 0, 0, -1};
    writeAll(path, settingsfile::write(image).left(20)); // ends inside PanelInfo

    ProgramRun run;
    run.store.folders.announcements = QStringLiteral("/old");
    EXPECT_TRUE(loadSettingsFile(run.links(path)));
    EXPECT_TRUE(run.messages.empty());
    EXPECT_EQ(run.store.folders.fares, QStringLiteral("/fare"));
    EXPECT_TRUE(run.store.folders.announcements.isEmpty());
    EXPECT_EQ(run.store.ticketNumbers.shown, 1);
    const OptionStore::BoardPictures noSelection {
        .builtInForAll = 0, .perState = 0, .byState = {{{0, 0}, {0, 0}, {0, 0}}}, .files = {}};
    EXPECT_EQ(run.store.boardPictures, noSelection);
    EXPECT_FALSE(run.dlg->boardPage()->builtInForAllButton()->isChecked());
    EXPECT_FALSE(run.dlg->boardPage()->perStateButton()->isChecked());
    EXPECT_EQ(run.store.sounds.stepping.synchronous, 0);
    EXPECT_EQ(run.store.sounds.stepping.asynchronous, 0);
    EXPECT_TRUE(run.store.ticketPreview.fixedDate.isEmpty());
    ASSERT_EQ(run.console.restored.size(), 1u);
    EXPECT_EQ(run.console.restored[0].Left, 0);
    EXPECT_EQ(run.panel.chimei->backColour(), 0);
}

TEST_F(SettingsStorageFixture, AFailedWriteKeepsThePreviousFile)
{
    ProgramRun run;
    run.store.folders.fares = QStringLiteral("/kept");
    ASSERT_TRUE(saveSettingsFile(run.links(path)));
    const QByteArray before = readAll(path);

    // A full disk: the file size limit lets no more than 64 bytes be written.
    run.store.folders.fares = QStringLiteral("/lost");
    struct rlimit old { };
    getrlimit(RLIMIT_FSIZE, &old);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = saveSettingsFile(run.links(path));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_TRUE(run.messages[0].startsWith(QStringLiteral("エラー Code:75\r\n内容:")))
        << run.messages[0].toStdString();
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("fareboard.in4")});
}

TEST_F(SettingsStorageFixture, AnUnreadableFileShowsTheMessageAndChangesNothing)
{
    ASSERT_TRUE(QDir().mkpath(path)); // a folder under the settings file's name
    ProgramRun run;
    EXPECT_FALSE(loadSettingsFile(run.links(path)));
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_TRUE(run.messages[0].startsWith(QStringLiteral("エラー Code:75\r\n内容:")));
    EXPECT_TRUE(run.log.empty());
}

TEST(SettingsStoragePath, BesideTheProgramNamedAfterIt)
{
    const QString path = settingsFilePath();
    EXPECT_TRUE(path.endsWith(QLatin1Char('/') + programinfo::baseName() + QStringLiteral(".in4")));
    EXPECT_EQ(programinfo::baseName(), QStringLiteral("settings_storage_tests"));
}

} // namespace
