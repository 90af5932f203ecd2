// The demo's settings: complete, readable by the program's own reader and restorable into the
// option store, pointing at the demo data of this tree.
#include "DemoSettings.h"
#include "OptionExchange.h"
#include "OptionStore.h"
#include "BoardTargets.h"
#include "ProgramInfo.h"
#include "SettingsCodec.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const QString kSamples = QStringLiteral(FAREBOARD_SAMPLES_DIR);
const QDate kToday(2026, 12, 20);

class RecordingBacklight : public IBacklightSwitch {
public:
    bool isBacklightSelected(int index) const override { return index == 0; }
    void selectBacklight(qint16 index) override { clicks.push_back(index); }
    std::vector<qint16> clicks;
};

// The image as the program reads it back from the bytes the tool writes.
SettingsImage readBack()
{
    const QByteArray bytes = settingsfile::write(demosettings::demoSettings(kSamples, kToday));
    const auto result = settingsfile::read(bytes);
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(settingsfile::write(result.image), bytes);
    return result.image;
}

bool isFileBelow(const QString& path, const QString& relative)
{
    const QFileInfo info(path);
    return info.isAbsolute() && info.isFile()
        && QDir::cleanPath(path) == QDir::cleanPath(QDir(kSamples).absoluteFilePath(relative));
}

TEST(DemoSettings, TheTreeHoldsEveryFileTheDemoNames)
{
    EXPECT_TRUE(demosettings::missingFiles(kSamples).isEmpty())
        << demosettings::missingFiles(kSamples).join(QStringLiteral(", ")).toStdString();
    // Each route of the demo has its fare file and its announcements.
    for (int route : {1, 2, 3}) {
        EXPECT_TRUE(QFileInfo(QStringLiteral("%1/fares/%2.hy3").arg(kSamples).arg(route)).isFile()) << route;
        EXPECT_TRUE(QFileInfo(QStringLiteral("%1/tape/%2tp.csv").arg(kSamples).arg(route)).isFile()) << route;
    }
}

TEST(DemoSettings, MissingDemoDataIsNamed)
{
    const QStringList missing = demosettings::missingFiles(QStringLiteral("/nonexistent-demo"));
    EXPECT_TRUE(missing.contains(QStringLiteral("fares")));
    EXPECT_TRUE(missing.contains(QStringLiteral("plugins/full.4RI")));
    EXPECT_TRUE(missing.contains(QStringLiteral("panels/on1.bmp")));
}

TEST(DemoSettings, FoldersSoundsPicturesAndPluginPointAtTheDemo)
{
    const SettingsImage image = readBack();
    const OptionRecords& o = image.options;
    EXPECT_EQ(
        QDir::cleanPath(o.dataFolder.Text2[0]), QDir(kSamples).absoluteFilePath(QStringLiteral("fares")));
    EXPECT_EQ(
        QDir::cleanPath(o.dataFolder.Text2[1]), QDir(kSamples).absoluteFilePath(QStringLiteral("tape")));
    EXPECT_TRUE(isFileBelow(o.sound.txtSelectSound[0], QStringLiteral("sounds/route.wav")));
    EXPECT_TRUE(isFileBelow(o.sound.txtSelectSound[1], QStringLiteral("sounds/key.wav")));
    EXPECT_TRUE(isFileBelow(o.sound.txtSelectSound[7], QStringLiteral("sounds/chime.wav")));
    for (int flag = 1; flag <= 3; ++flag)
        EXPECT_TRUE(
            isFileBelow(o.sound.txtSelectSound[3 + flag], QStringLiteral("sounds/announce%1.wav").arg(flag)));
    EXPECT_TRUE(isFileBelow(o.panel.txtSelectPanel[1], QStringLiteral("panels/on1.bmp")));
    EXPECT_TRUE(isFileBelow(o.panel.txtSelectPanel[2], QStringLiteral("panels/on2.bmp")));
    EXPECT_TRUE(o.panel.txtSelectPanel[0].isEmpty());
    EXPECT_TRUE(isFileBelow(o.ticketPreview.txtSeiriPlgDir, QStringLiteral("plugins/full.4RI")));
    EXPECT_EQ(o.ticketPreview.Label10, QStringLiteral("2026/12/20"));
}

TEST(DemoSettings, RestoresIntoTheOptionStoreWithTheDemoChoices)
{
    const SettingsImage image = readBack();
    OptionStore store;
    RecordingBacklight backlight;
    QString plugin;
    // Every list index and check value must be one the dialog's controls take.
    ASSERT_NO_THROW(SetOptionInfo(store, image.options, backlight, [&](const QString& p) { plugin = p; }));
    EXPECT_EQ(plugin, image.options.ticketPreview.txtSeiriPlgDir);
    EXPECT_EQ(backlight.clicks, std::vector<qint16> {0});

    // "個別に設定する": OFF built in, ON1 and ON2 the user pictures.
    const auto& pictures = store.boardPictures;
    EXPECT_EQ(pictures.builtInForAll, OptionStore::kNotSelected);
    EXPECT_EQ(pictures.perState, OptionStore::kSelected);
    EXPECT_EQ(pictures.byState[0].builtIn, OptionStore::kSelected);
    EXPECT_EQ(pictures.byState[1].userFile, OptionStore::kSelected);
    EXPECT_EQ(pictures.byState[1].builtIn, OptionStore::kNotSelected);
    EXPECT_EQ(pictures.byState[2].userFile, OptionStore::kSelected);
    EXPECT_EQ(pictures.byState[2].builtIn, OptionStore::kNotSelected);
    // A chime at every step; the pre-announcement sound by the announcement's flag, played
    // to its end before the voice.
    const auto& sounds = store.sounds;
    EXPECT_EQ(sounds.stepping.useFixed, OptionStore::kSelected);
    EXPECT_EQ(sounds.preAnnouncement.useByFlag, OptionStore::kSelected);
    EXPECT_EQ(sounds.preAnnouncement.useFixed, OptionStore::kNotSelected);
    EXPECT_EQ(sounds.preAnnouncement.synchronous, OptionStore::kSelected);
    // The ticket preview on, "次は" shown.
    EXPECT_EQ(store.ticketPreview.enabled, 1);
    EXPECT_EQ(store.stopName.prefixMode, 1);
}

TEST(DemoSettings, ConsoleAndWindowsStartReadyForATrip)
{
    const SettingsImage image = readBack();
    // The keypad in front (the lists sent to the back) and the preview drawer open.
    EXPECT_EQ(image.ctrlData.HiddenFrame, 0);
    EXPECT_EQ(image.ctrlData.Check4, 1);
    EXPECT_EQ(image.ctrlData.Check2, 0);
    EXPECT_GE(image.ctrlData.HScroll0, 1);
    EXPECT_LE(image.ctrlData.HScroll0, 2000);
    EXPECT_GE(image.ctrlData.HScroll1, 0);
    EXPECT_LE(image.ctrlData.HScroll1, 3000);
    // The console below the display window, not over it (260 px is the window's height).
    EXPECT_GE(image.ctrlData.Top, image.form.Top + pxToTwips(260));
    EXPECT_EQ(image.digitEntryCount, 12);
}

} // namespace
