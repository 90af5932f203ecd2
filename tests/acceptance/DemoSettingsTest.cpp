// The demo's settings: complete, readable by the program's own reader and restorable into the
// option store, pointing at the demo data of this tree.
#include "settings/DemoSettings.h"
#include "board/BacklightState.h"
#include "platform/ProgramInfo.h"
#include "settings/OptionRestore.h"
#include "settings/OptionStore.h"
#include "settings/SettingsCodec.h"
#include "settings/SettingsValues.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const QString kSamples = QStringLiteral(FAREBOARD_SAMPLES_DIR);
const QDate kToday(2026, 12, 20);

// The backlight state at its start (OFF), with the levels it is asked to show recorded.
struct RecordingBacklight {
    BacklightState state;
    std::vector<qint16> clicks;
    RecordingBacklight()
    {
        QObject::connect(&state, &BacklightState::selected,
            [this](BacklightLevel level) { clicks.push_back(static_cast<qint16>(level)); });
    }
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
    const OptionValues o = settingsschema::valuesOf(readBack()).options;
    EXPECT_EQ(QDir::cleanPath(o.folders.fares), QDir(kSamples).absoluteFilePath(QStringLiteral("fares")));
    EXPECT_EQ(
        QDir::cleanPath(o.folders.announcements), QDir(kSamples).absoluteFilePath(QStringLiteral("tape")));
    EXPECT_TRUE(isFileBelow(o.sounds.routeSetting, QStringLiteral("sounds/route.wav")));
    EXPECT_TRUE(isFileBelow(o.sounds.keys, QStringLiteral("sounds/key.wav")));
    EXPECT_TRUE(isFileBelow(o.sounds.stepping.fixed, QStringLiteral("sounds/chime.wav")));
    for (int flag = 1; flag <= 3; ++flag)
        EXPECT_TRUE(isFileBelow(o.sounds.preAnnouncement.byFlag[std::size_t(flag - 1)],
            QStringLiteral("sounds/announce%1.wav").arg(flag)));
    EXPECT_TRUE(isFileBelow(o.boardPictures.files[1], QStringLiteral("panels/on1.bmp")));
    EXPECT_TRUE(isFileBelow(o.boardPictures.files[2], QStringLiteral("panels/on2.bmp")));
    EXPECT_TRUE(o.boardPictures.files[0].isEmpty());
    EXPECT_TRUE(isFileBelow(o.ticketPreview.pluginPath, QStringLiteral("plugins/full.4RI")));
    EXPECT_EQ(o.ticketPreview.fixedDate, QStringLiteral("2026/12/20"));
}

TEST(DemoSettings, RestoresIntoTheOptionStoreWithTheDemoChoices)
{
    const SettingsImage image = readBack();
    OptionStore store;
    RecordingBacklight backlight;
    QString plugin;
    // Every list index and check value must be one the dialog's controls take.
    ASSERT_NO_THROW(restoreOptions(store, image, backlight.state, [&](const QString& p) { plugin = p; }));
    EXPECT_EQ(plugin, settingsschema::valuesOf(image).options.ticketPreview.pluginPath);
    EXPECT_EQ(backlight.clicks, std::vector<qint16> {0});

    // "個別に設定する": OFF built in, ON1 and ON2 the user pictures.
    const auto& pictures = store.boardPictures;
    using O = OptionValues;
    EXPECT_EQ(pictures.source, O::PictureSource::PerState);
    EXPECT_EQ(pictures.byState[0], O::PictureChoice::BuiltIn);
    EXPECT_EQ(pictures.byState[1], O::PictureChoice::UserFile);
    EXPECT_EQ(pictures.byState[2], O::PictureChoice::UserFile);
    // A chime at every step; the pre-announcement sound by the announcement's flag, played
    // to its end before the voice.
    const auto& sounds = store.sounds;
    EXPECT_EQ(sounds.stepping.choice, O::SoundChoice::Fixed);
    EXPECT_EQ(sounds.preAnnouncement.choice, O::SoundChoice::ByValue);
    EXPECT_EQ(sounds.preAnnouncement.playback, O::Playback::Synchronous);
    // The ticket preview on, "次は" shown on a black sign (the unlit dots of an LED sign), the
    // name and the prefix in their lit colour.
    EXPECT_EQ(store.ticketPreview.enabled, OptionValues::Check::Checked);
    EXPECT_EQ(store.stopName.prefixMode, OptionValues::PrefixMode::SmallHa);
    EXPECT_EQ(store.stopName.backColour, 0x00000000);
    EXPECT_NE(store.stopName.nameColour, store.stopName.backColour);
    EXPECT_NE(store.stopName.prefixColour, store.stopName.backColour);
}

TEST(DemoSettings, ConsoleAndWindowsStartReadyForATrip)
{
    const SettingsValues values = settingsschema::valuesOf(readBack());
    const ConsoleState& console = values.console;
    // The keypad in front (the lists sent to the back) and the preview drawer open.
    EXPECT_EQ(console.hiddenFrame, 0);
    EXPECT_EQ(console.ticketPreviewOpen, 1);
    EXPECT_EQ(console.lateNight, 0);
    EXPECT_GE(console.scrollSpeed, 1);
    EXPECT_LE(console.scrollSpeed, 2000);
    EXPECT_GE(console.scrollInterval, 0);
    EXPECT_LE(console.scrollInterval, 3000);
    // The console below the display window, not over it (260 px is the window's height).
    EXPECT_GE(console.top, values.board.top + pxToTwips(260));
    EXPECT_EQ(readBack().number(*settingsschema::indexOf("DegitModeInfo.Count")), 12);
}

} // namespace
