// Recording as the operator sees it: the menu entries before and during a recording, the
// dialog, the mark on the board that stays out of the pictures, and a start that fails.
#include "recording/RecordingControls.h"
#include "audio/RecordingAudioTap.h"
#include "recording/BoardPicture.h"
#include "recording/ModuleWriter.h"
#include "recording/RecordingDialog.h"
#include "recording/RecordingMark.h"
#include "tests/support/MediaProbe.h"
#include "tests/support/SoundFakes.h"

#include "tests/support/FakeDialogs.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using recording::Container;
using recording::PictureSize;

// The fixture puts RecordingControls on a real, shown board, with a fake sound output and fake
// dialogs around it. A test answers the settings question with a callback, triggers the record
// action and gives the event loop a turn, because the dialog runs only after the trigger has
// returned. It then reads the outcome from isRecording(), the mark, the visible menu entries and
// the messages the fake dialogs collected. The dialog tests further down build a RecordingDialog
// by itself and need none of this.
struct Board : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The width is odd, while the recorded picture is 498 wide in the tests below: the board's
        // own size is taken up to an even width.
        board.resize(497, 260);
        // Fills the board with the palette's Window colour, so the mark's test can compare a pixel
        // with exactly (20, 40, 160).
        board.setAutoFillBackground(true);
        QPalette p = board.palette();
        p.setColor(QPalette::Window, QColor(20, 40, 160));
        board.setPalette(p);
        board.show();
        // Must come before a test triggers anything: warnings then land in the fake's list, where
        // the tests read them.
        controls.setDialogs(dialogs);
    }
    // The recording's entries the board's menu shows now.
    QStringList entries()
    {
        // Hidden actions and separators are left out and a disabled one gets " (off)", so a single
        // list comparison checks which entries show, their order and whether they can be chosen.
        QStringList names;
        for (QAction* a : board.actions())
            if (a->isVisible() && !a->isSeparator())
                names << a->objectName() + (a->isEnabled() ? QString() : QStringLiteral(" (off)"));
        return names;
    }

    // The order of the members matters: output takes time, tap takes output, and controls takes
    // board and tap. Destruction runs the other way, so controls goes before everything it refers
    // to and the folder goes last.
    QTemporaryDir dir;
    QWidget board;
    ManualTime time;
    FakeAudioOutput output {time};
    RecordingAudioTap tap {output};
    FakeDialogs dialogs;
    // A reference into dialogs, so it has to stand after it; clearing it in a test clears the
    // fake's own list.
    QStringList& messages = dialogs.messages; // "warning 録画|text"
    RecordingControls controls {board, tap};
};

TEST_F(Board, TheMenuOffersRecordingThenTheTimeAndSizeAndStop)
{
    if (!mediaprobe::toolsPresent()) GTEST_SKIP() << "ffmpeg missing";
    recording::RecordingSettings asked {
        Container::WebM, PictureSize::Board, 30, dir.filePath(QStringLiteral("menu.webm"))};
    // Hides the fixture's member of the same name within this test; here it counts how often the
    // settings were asked for.
    int dialogs = 0;
    // Stands in for the dialog: it writes the choices through the reference, and its result says
    // accepted (true) or cancelled (false).
    controls.setSettingsDialog([&](recording::RecordingSettings& s) {
        ++dialogs;
        s = asked;
        return true;
    });
    EXPECT_EQ(entries(), QStringList({QStringLiteral("recordAction")}));
    EXPECT_EQ(controls.recordAction()->text(), QStringLiteral("録画..."));
    controls.recordAction()->trigger();
    QTest::qWait(0); // the dialog runs after the menu has closed
    ASSERT_TRUE(controls.isRecording());
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(controls.mark()->isVisible());

    EXPECT_EQ(entries(),
        QStringList({QStringLiteral("recordingStatus (off)"), QStringLiteral("stopRecordingAction")}));
    EXPECT_TRUE(controls.statusAction()->text().startsWith(QStringLiteral("録画中 00:00 ・ ")));
    // The entry follows the time by itself.
    const QRegularExpression second(QStringLiteral("^録画中 00:01 ・ [0-9]+\\.[0-9] MB$"));
    // Runs the event loop until the text matches, for at most 5 s. The pattern is anchored to
    // 00:01, so a status that went straight from 00:00 to 00:02 would fail.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return second.match(controls.statusAction()->text()).hasMatch(); }, 5000))
        << controls.statusAction()->text().toStdString();
    RecordingSummary stopped;
    QObject::connect(
        &controls, &RecordingControls::recordingStopped, [&](const RecordingSummary& s) { stopped = s; });
    // No turn of the event loop follows, so the file must be finished and recordingStopped emitted
    // before trigger() returns.
    controls.stopAction()->trigger();
    EXPECT_FALSE(controls.isRecording());
    EXPECT_EQ(entries(), QStringList({QStringLiteral("recordAction")}));
    EXPECT_FALSE(controls.mark()->isVisible());
    EXPECT_EQ(stopped.path, asked.path);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    // VP9 is the WebM codec, which shows that the callback's choice reached the recorder.
    EXPECT_EQ(mediaprobe::probe(asked.path).videoCodec, QStringLiteral("vp9"));
}

TEST_F(Board, ACancelledDialogStartsNothingAndAFailedStartSaysWhy)
{
    controls.setSettingsDialog([](recording::RecordingSettings&) { return false; });
    controls.recordAction()->trigger();
    // Without this turn the checks below would pass before the dialog had even been asked.
    QTest::qWait(0);
    EXPECT_FALSE(controls.isRecording());
    EXPECT_TRUE(messages.isEmpty());

    // Nothing creates the folder "gone", so the recorder cannot open its file there.
    controls.setSettingsDialog([this](recording::RecordingSettings& s) {
        s = {Container::Mp4, PictureSize::Hd720, 30, dir.filePath(QStringLiteral("gone/ride.mp4"))};
        return true;
    });
    controls.recordAction()->trigger();
    QTest::qWait(0);
    EXPECT_FALSE(controls.isRecording());
    EXPECT_FALSE(controls.mark()->isVisible());
    // An ASSERT, since messages[0] below needs an entry to read.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("warning 録画|録画を始められません")));
    EXPECT_TRUE(messages[0].contains(QStringLiteral("見つかりません"))) << messages[0].toStdString();
}

TEST_F(Board, AStartWithoutTheRecorderModuleSaysSoAndTheBoardGoesOn)
{
    // Set before the trigger, because the module is looked for when a recording starts.
    controls.session().setWriterFactory(
        recording::moduleWriters(QStringLiteral("fareboard-recorder-absent")));
    controls.setSettingsDialog([this](recording::RecordingSettings& s) {
        s = {Container::Mp4, PictureSize::Hd720, 30, dir.filePath(QStringLiteral("ride.mp4"))};
        return true;
    });
    controls.recordAction()->trigger();
    QTest::qWait(0);
    EXPECT_FALSE(controls.isRecording());
    EXPECT_FALSE(controls.mark()->isVisible());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(
        messages[0].startsWith(QStringLiteral("warning 録画|録画を始められません: 録画の部品を使えません: ")))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("fareboard-recorder-absent.so が見つかりません")));
    // Hidden files are listed too, since the recorder's temporary file has a name that begins with
    // a dot.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // With the program's own module the next start records.
    controls.session().setWriterFactory(recording::moduleWriters());
    // The same controls, session and settings callback are used again, so a failed start must
    // leave nothing behind that blocks the next one.
    controls.recordAction()->trigger();
    QTest::qWait(0);
    EXPECT_TRUE(controls.isRecording());
    controls.stopRecording();
}

TEST_F(Board, ARecordingWithTheRideStartsItAndEndsWhenItEnds)
{
    if (!mediaprobe::toolsPresent()) GTEST_SKIP() << "ffmpeg missing";
    // Logs each call to the two ride callbacks, in order, over the whole test.
    QStringList ride;
    // What the ride's start callback returns: empty means the ride runs, other text is the reason
    // it cannot. It is captured by reference, so changing it here changes the next start.
    QString refusal;
    controls.setRide(
        [&] {
            ride << QStringLiteral("start");
            return refusal;
        },
        [&] { ride << QStringLiteral("stop"); });
    QString path = dir.filePath(QStringLiteral("whole.mp4"));
    // Captures path by reference, so the later assignments steer this same callback. The last
    // value, true, is withRide.
    controls.setSettingsDialog([&](recording::RecordingSettings& s) {
        s = {Container::Mp4, PictureSize::Board, 30, path, true};
        return true;
    });
    controls.recordAction()->trigger();
    QTest::qWait(0);
    EXPECT_EQ(ride, QStringList({QStringLiteral("start")}));
    ASSERT_TRUE(controls.isRecording());
    controls.rideEnded();
    EXPECT_FALSE(controls.isRecording()) << "the recording ends with the ride";

    // A ride that cannot start records nothing and says why; a recording that cannot start
    // stops the ride it started.
    refusal = QStringLiteral("系統が設定されていません");
    controls.recordAction()->trigger();
    QTest::qWait(0);
    EXPECT_FALSE(controls.isRecording());
    refusal.clear();
    path = dir.filePath(QStringLiteral("gone/whole.mp4"));
    controls.recordAction()->trigger();
    QTest::qWait(0);
    EXPECT_FALSE(controls.isRecording());
    // One "start" from the recording that ended with its ride, one from the refused ride, then
    // "start" and "stop" from the recording that failed. The first ride adds no "stop", since it
    // had already ended by itself, and the refused one has nothing to stop.
    EXPECT_EQ(ride,
        QStringList({QStringLiteral("start"), QStringLiteral("start"), QStringLiteral("start"),
            QStringLiteral("stop")}));
    ASSERT_EQ(messages.size(), 2);
    // The ride's reason is shown as it came, without the words that introduce a recorder failure.
    EXPECT_EQ(messages[0], QStringLiteral("warning 録画|系統が設定されていません"));
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("warning 録画|録画を始められません")));

    // Without the ride's choice a recording does not end with a ride.
    path = dir.filePath(QStringLiteral("alone.mp4"));
    controls.setSettingsDialog([&](recording::RecordingSettings& s) {
        s = {Container::Mp4, PictureSize::Board, 30, path, false};
        return true;
    });
    controls.recordAction()->trigger();
    QTest::qWait(0);
    ASSERT_TRUE(controls.isRecording());
    controls.rideEnded();
    EXPECT_TRUE(controls.isRecording());
    controls.stopRecording();
    // Still the four calls from before: neither this start nor stopRecording() touched the ride.
    EXPECT_EQ(ride.size(), 4) << "and does not start one";
}

TEST_F(Board, ARecordingThatEndedEarlyOrDroppedPicturesSaysSoAtItsEnd)
{
    struct Case {
        RecordingSummary summary;
        const char* says; // nullptr: nothing said
    };
    const QString path = QStringLiteral("/v/ride.mp4");
    // The first two numbers are the pictures recorded and dropped, as 1797 and 3 in the second
    // message show; the last text is the reason for an early end, empty when there was none.
    const Case cases[] = {
        {{1800, 0, 0, 1 << 20, path, {}}, nullptr},
        {{1797, 3, 0, 1 << 20, path, {}},
            "warning 録画|録画を終えました: /v/ride.mp4\n符号化が追いつかず 3 コマを落としました (1797 "
            "コマを記録)。"},
        {{900, 0, 0, 1 << 20, path, QStringLiteral("動画ファイルに書き込めません: ディスクがいっぱいです")},
            "warning 録画|録画を終えました: 動画ファイルに書き込めません: "
            "ディスクがいっぱいです\nここまでの動画は "
            "/v/ride.mp4 にあります。"},
    };
    for (const Case& c : cases) {
        // Messages add up in the fake, and each case is compared with the whole list.
        messages.clear();
        // Emitting the session's signal by hand tests the message alone: nothing is recorded and
        // no file exists at the path.
        emit controls.session().stopped(c.summary);
        EXPECT_EQ(messages, c.says ? QStringList({QString::fromUtf8(c.says)}) : QStringList());
    }
}

TEST_F(Board, TheMarkShowsOnTheBoardButNotInThePicture)
{
    RecordingMark* mark = controls.mark();
    mark->place();
    mark->show();
    QTest::qWait(0);
    // The mark's geometry is in the board's coordinates, so this point can be used in both images.
    const QPoint centre = mark->geometry().center();
    const QImage onScreen = board.grab().toImage();
    // The red channel alone tells them apart: the board's own colour has 20 there.
    EXPECT_EQ(QColor(onScreen.pixel(centre)).red(), 220) << "the board shows the red mark";
    const QImage picture = boardpicture::render(board, {498, 260}, mark);
    EXPECT_EQ(QColor(picture.pixel(centre)), QColor(20, 40, 160)) << "the picture has the board under it";
    // Leaving the mark out of the picture must not leave it hidden on the board.
    EXPECT_TRUE(mark->isVisible());
    // A resized board keeps the mark in its corner.
    board.resize(994, 520);
    // QRect::right() is left + width - 1, so 987 on a board 994 wide leaves a margin of 6 pixels.
    // place() is not called again here: the mark follows the resize by itself.
    EXPECT_EQ(mark->geometry().right(), 994 - 6 - 1);
}

TEST(RecordingDialogTest, TheChoicesGiveTheSettingsAndTheEndingFollowsTheFormat)
{
    FakeDialogs dialogs;
    RecordingDialog dialog(
        {497, 260}, {Container::Mp4, PictureSize::Board, 30, QStringLiteral("/tmp/v/ride.mp4")}, dialogs);
    EXPECT_EQ(dialog.sizeBox()->itemText(0), QStringLiteral("表示器の大きさ (498 × 260)"));
    dialog.formatBox()->setCurrentIndex(1);
    EXPECT_EQ(dialog.fileEdit()->text(), QStringLiteral("/tmp/v/ride.webm"));
    // The tests choose by position: index 2 is Hd1080 here and index 1 below is 60 pictures a
    // second, so reordering the entries breaks the checks on settings().
    dialog.sizeBox()->setCurrentIndex(2);
    dialog.fpsBox()->setCurrentIndex(1);
    const recording::RecordingSettings s = dialog.settings();
    EXPECT_EQ(s.container, Container::WebM);
    EXPECT_EQ(s.size, PictureSize::Hd1080);
    EXPECT_EQ(s.fps, 60);
    EXPECT_EQ(s.path, QStringLiteral("/tmp/v/ride.webm"));

    // The ride's choice only where the program offers it.
    dialog.rideBox()->setChecked(true);
    // isHidden() and not isVisible(), because the dialog has not been shown and isVisible() would
    // be false for each of its boxes. The tick set above must not count while the box is hidden.
    EXPECT_TRUE(dialog.rideBox()->isHidden());
    EXPECT_FALSE(dialog.settings().withRide);
    dialog.setRideOffered(true);
    // The tick made while the box was hidden is kept and counts once the ride is offered.
    EXPECT_TRUE(dialog.settings().withRide);

    // Optional: with the variable set to a folder, a picture of the dialog is saved there.
    if (qEnvironmentVariableIsSet("FAREBOARD_SCREENSHOTS")) {
        dialog.show();
        dialog.grab().save(
            qEnvironmentVariable("FAREBOARD_SCREENSHOTS") + QStringLiteral("/recording-dialog.png"));
    }

    // A name chosen without the ending gets it; a cancelled choice keeps the name.
    dialogs.paths = {QStringLiteral("/tmp/w/show"), QString()};
    // Found by its object name, which the file picker's test below also relies on.
    QPushButton* browse = dialog.findChild<QPushButton*>(QStringLiteral("recordingBrowse"));
    ASSERT_NE(browse, nullptr);
    // Takes the first of the two paths; the format is still WebM from above, so "show" becomes
    // "show.webm". The second click gets the empty path, which stands for a cancelled choice.
    browse->click();
    EXPECT_EQ(dialog.fileEdit()->text(), QStringLiteral("/tmp/w/show.webm"));
    browse->click();
    EXPECT_EQ(dialog.fileEdit()->text(), QStringLiteral("/tmp/w/show.webm"));
    ASSERT_EQ(dialogs.calls.size(), 2u);
    for (const FakeDialogs::Call& call : dialogs.calls) {
        EXPECT_EQ(call.kind, QStringLiteral("save"));
        EXPECT_EQ(call.title, QStringLiteral("録画の保存先"));
        EXPECT_TRUE(call.filter.contains(QStringLiteral("*.webm")));
    }
}

// OK with a file whose ending is not the format's is refused with a warning over the dialog,
// which stays open; with the right ending the dialog is accepted.
TEST(RecordingDialogTest, AFileNotEndingAsTheFormatIsRefusedWithAWarning)
{
    const struct {
        QString path;
        const char* warning; // nullptr: accepted
    } cases[] = {
        {QStringLiteral("/tmp/v/ride.webm"), "warning 録画|ファイル名は .mp4 で終わるものにしてください。"},
        {QString(), "warning 録画|ファイル名は .mp4 で終わるものにしてください。"},
        {QStringLiteral("/tmp/v/ride.mp4"), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        FakeDialogs dialogs;
        RecordingDialog dialog({497, 260},
            {Container::Mp4, PictureSize::Board, 30, QStringLiteral("/tmp/v/start.mp4")}, dialogs);
        // Replaces the valid name the dialog began with, as typing would, so accept() meets the
        // case's own text.
        dialog.fileEdit()->setText(c.path);
        dialog.accept();
        if (c.warning) {
            EXPECT_EQ(dialogs.messages, QStringList {QString::fromUtf8(c.warning)});
            EXPECT_EQ(dialogs.owners, std::vector<QWidget*> {&dialog});
            // Rejected is also the result of a dialog that has not finished, so this shows only
            // that accept() did not go through.
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
        } else {
            EXPECT_TRUE(dialogs.messages.isEmpty());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
    }
}

// "参照…" opens at the file named in the box when its folder is there; a name typed without a
// folder, or in a folder that is not there, opens in the suggested folder, not the working one.
TEST(RecordingDialogTest, TheFilePickerOpensWhereTheFileIsElseInTheSuggestedFolder)
{
    QTemporaryDir dir;
    const QString there = QDir(dir.path()).filePath(QStringLiteral("ride.mp4"));
    // Taken from the dialog's own suggestion, so the expected paths hold on whatever machine runs
    // the test.
    const QString suggestedFolder = QFileInfo(RecordingDialog::suggestedPath(Container::Mp4)).absolutePath();
    // Where the folder is replaced the file name is kept: "gone/ride.mp4" under the temporary
    // folder becomes "ride.mp4" in the suggested one.
    const struct {
        QString typed, start;
    } cases[] = {
        {there, there},
        {QStringLiteral("ride.mp4"), QDir(suggestedFolder).filePath(QStringLiteral("ride.mp4"))},
        {dir.path() + QStringLiteral("/gone/ride.mp4"),
            QDir(suggestedFolder).filePath(QStringLiteral("ride.mp4"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        FakeDialogs dialogs;
        RecordingDialog dialog({497, 260}, {Container::Mp4, PictureSize::Board, 30, c.typed}, dialogs);
        dialog.findChild<QPushButton*>(QStringLiteral("recordingBrowse"))->click();
        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_EQ(dialogs.calls[0].start, c.start);
    }
}

} // namespace
