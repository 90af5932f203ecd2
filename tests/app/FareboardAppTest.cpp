// The composition root: that every signal of the windows reaches a part, and what the program
// does on the console's requests that involve more than the console: start-up, display clear,
// the options and version boxes, the announcement buttons, the sliders, the backlight, the digit
// dialog and the close. The program runs whole, with its sound output, speech engine and wait
// replaced by recorders, on a fare file and an announcement file of its own.
#include "app/FareboardApp.h"
#include "audio/AudioOutput.h"
#include "audio/AudioSinkOutput.h"
#include "board/BacklightState.h"
#include "board/DisplayBoardWindow.h"
#include "board/StopLamp.h"
#include "console/ConsoleWindow.h"
#include "console/RouteListButton.h"
#include "digits/FareDigit.h"
#include "editor/RouteDocument.h"
#include "editor/RouteEditorWindow.h"
#include "fare/FareFile.h"
#include "fare/RouteState.h"
#include "importer/GtfsImportWindow.h"
#include "options/DataFoldersPage.h"
#include "options/OptionsDialog.h"
#include "options/TicketPreviewPage.h"
#include "platform/AccessibleValue.h"
#include "platform/ProgramInfo.h"
#include "platform/RegularFile.h"
#include "ride/AutoRide.h"
#include "ride/ExhibitSettings.h"
#include "ride/StopCall.h"
#include "ride/StopRequest.h"
#include "settings/OptionStore.h"
#include "settings/SettingsCodec.h"
#include "settings/SettingsSchema.h"
#include "settings/SettingsValues.h"
#include "sound/Announcer.h"
#include "sound/SpeechAdvice.h"
#include "speech/EspeakEngine.h"
#include "speech/SpeechEngine.h"
#include "speech/VoiceSettingsFile.h"
#include "stopname/StopNameSign.h"
#include "tests/support/FakeRideTimer.h"
#include "tests/support/Fifo.h"
#include "tests/support/ImportFeedFixture.h"
#include "tests/support/PluginFixture.h"
#include "tests/support/RunEvents.h"
#include "tests/support/SoundFakes.h"
#include "ticket/PluginCache.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>

namespace {

// Runs a complete FareboardApp for each test in a temporary folder, works its controls by object
// name and checks the route, the board and the files it leaves. The fixture writes a fare file and
// an announcement file, starts the program with fakes that log calls into one event list or run on
// hand-moved clocks, and drops the program before those fakes go. A modal box or dialog blocks the
// call that opens it, so tests queue a zero-delay timer first, which then fires in the dialog's
// own event loop, checks it and closes it. Several tests reset and start the program again on the
// same folder to see what a second run reads back.
const QString kStops[] = {QStringLiteral("駅前"), QStringLiteral("市役所前"), QStringLiteral("中央公園"),
    QStringLiteral("大学病院"), QStringLiteral("車庫前")};

// The row gives the hundreds and the slot the tens: row 1 slot 3 is 130, row 5 slot 12 is 620.
// Slots 11 and 12 run into the next row's values (row 1 slot 11 and row 2 slot 1 are both 210), so
// a row is recognised by comparing the same slot, which differs by 100 from row to row.
qint16 fixtureFare(int row, int slot)
{
    return static_cast<qint16>(100 * row + 10 * slot);
}

// What the program asked of the platform, in order, each entry with what was true at that
// moment (filled in by the test's probe).
struct Events {
    QStringList list;
    // Returns nothing by default, so entries are the bare text. A test that sets it has to expect
    // the suffix on every entry added from then on.
    std::function<QString()> probe = [] { return QString(); };
    // The probe runs at the moment of the call, so an entry shows the state before the step it
    // names has gone any further.
    void add(const QString& what) { list << what + probe(); }
};

// Logs the closing of channels and ignores the rest. remainingMs() reports that nothing is left to
// play, whatever was started.
class RecordingAudio final : public IAudioOutput {
public:
    explicit RecordingAudio(Events& events)
        : m_events(events)
    {
    }
    void open(const QString&, Pcm) override { }
    void play(const QString&) override { }
    void stop(const QString&) override { }
    void close(const QString& alias) override { m_events.add(QStringLiteral("close ") + alias); }
    qint64 remainingMs(const QString&) const override { return 0; }

private:
    // The fixture declares its Events before this object, so the reference stays valid for as long
    // as the object lives.
    Events& m_events;
};

// Comes up at once, or fails to when comesUp is false.
class RecordingSpeech final : public ISpeechEngine {
public:
    // The tests' texts are handed over as written (no reading stage).
    bool readsKanji() const override { return true; }
    explicit RecordingSpeech(Events& events)
        : m_events(events)
    {
    }
    // Calls ready from inside create(), so the program has its answer before create() returns and
    // no events need to be run. The order in the log is the attempt first, then whatever the
    // answer sets off.
    void create(std::function<void(bool ok)> ready) override
    {
        m_events.add(QStringLiteral("speech create"));
        if (ready) ready(comesUp);
    }
    void speak(const QString& text) override { m_events.add(QStringLiteral("speak ") + text); }
    void stop() override { }
    // Ready even when comesUp is false; that failure is reported through the callback of create()
    // alone.
    qint32 status() const override { return kStatusReady; }
    void release() override { m_events.add(QStringLiteral("speech release")); }
    QStringList engineNames() const override { return {}; }
    QStringList voiceNames() const override { return {}; }
    SpeechSettings settings() const override { return {}; }
    void setSettings(const SpeechSettings&) override { }

    // Read when create() runs, so a test sets it before it starts the program.
    bool comesUp = true;

private:
    Events& m_events;
};

// Holds the folder, the fakes and the program of one test. Nothing is started by SetUp(): a test
// first changes the fakes or writes further files, then calls startProgram(), and may do so again
// after app.reset() to play a second run on the same folder.
class Program : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Events events;
    RecordingAudio audio {events};
    RecordingSpeech speech {events};
    // One clock for the wait and, in the tests that use it, the fake sound output, so both see the
    // same time pass.
    ManualTime time;
    FakeWait wait {time};
    FakeRideTimer rideTimer;
    FakeRideTimer stopCallTimer;
    // Set by the program's request to end and not cleared by a new start; a test that closes more
    // than once clears it itself.
    bool ended = false;
    std::unique_ptr<FareboardApp> app;
    // What startProgram hands the program; nullptr speechEngine: the program's own choice.
    IAudioOutput* audioOutput = &audio;
    ISpeechEngine* speechEngine = &speech;

    // Runs once before the first test of this fixture, so the fonts are registered before a window
    // is made.
    static void SetUpTestSuite() { FareboardApp::registerFonts(); }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        std::vector<FareRow> rows(std::size(kStops));
        // Rows and slots count from 1, as fixtureFare() counts them, while the containers count
        // from 0: the fare 110 of row 1 slot 1 goes to rows[0].fares[0].
        for (int r = 1; r <= int(rows.size()); ++r) {
            rows[r - 1].stopName = kStops[r - 1];
            rows[r - 1].ticketNumber = static_cast<qint16>(r);
            for (int k = 1; k <= 12; ++k)
                rows[r - 1].fares[k - 1] = fixtureFare(r, k);
        }
        QString error;
        // The file name carries the route number. Entering 12 on the keypad leads to 12.hy3 for
        // the fares and 12tp.csv for the announcements.
        ASSERT_TRUE(writeFareFile(path("12.hy3"), rows, &error)) << error.toStdString();
        // The announcements' step flags: 0, 1, 2, 0.
        QFile announcementFile(path("12tp.csv"));
        ASSERT_TRUE(announcementFile.open(QIODevice::WriteOnly));
        // The second field is the step flag. There are four announcements for five stops, and one
        // flag of 1 among them, so announcements alone do not bring the fares to the last row.
        announcementFile.write("one,0,0\r\ntwo,1,0\r\nthree,2,0\r\nfour,0,0\r\n");
    }
    // The program holds pointers to the fixture's fakes, so it goes while they still exist.
    void TearDown() override { app.reset(); }

    QString path(const char* name) const { return QDir(dir.path()).filePath(QLatin1String(name)); }
    // SetUp() does not create this file, so a first start finds no settings. The view and voice
    // files get their names from this path.
    QString settingsPath() const { return path("program.in4"); }

    void startProgram() { startProgramWith(audioOutput, speechEngine, {}); }
    // With other platform services, and the end of the process at a close's deadline.
    void startProgramWith(
        IAudioOutput* audioOutput, ISpeechEngine* speechEngine, std::function<void()> endAtOnce)
    {
        AppConfig config;
        config.settingsPath = settingsPath();
        // Only records the request, so the test process lives on and can look at the windows and
        // files after a close.
        config.endProgram = [this] {
            events.add(QStringLiteral("end"));
            ended = true;
        };
        config.endAtOnce = std::move(endAtOnce);
        config.audioOutput = audioOutput;
        config.speechEngine = speechEngine;
        config.wait = &wait;
        config.rideTimer = &rideTimer;
        config.stopCallTimer = &stopCallTimer;
        // The new program is built before the assignment drops the old one. A test that starts a
        // second time calls app.reset() first, or two programs would exist together on the same
        // folder and fakes.
        app = std::make_unique<FareboardApp>(config);
        app->start();
        // Set after start(), so the folders are the test's own whatever start-up took from the
        // settings file.
        app->store().folders.fares = dir.path();
        app->store().folders.announcements = dir.path();
    }

    ConsoleWindow& console() { return app->console(); }
    DisplayBoardWindow& board() { return app->displayWindow(); }
    template <class T = QPushButton> T* control(const QString& objectName)
    {
        // The name and the type must both match. A control that is missing is reported here but
        // still returned as null, so a caller that uses the result has to allow for that.
        T* w = console().findChild<T*>(objectName);
        EXPECT_NE(w, nullptr) << objectName.toStdString();
        return w;
    }
    void click(const QString& objectName)
    {
        QPushButton* b = control(objectName);
        ASSERT_NE(b, nullptr);
        // A click on a disabled button does nothing in Qt, and the test would go on as if it had
        // been pressed. The assertion ends this function only, not the calling test.
        ASSERT_TRUE(b->isEnabled()) << objectName.toStdString();
        b->click();
    }
    // Route 12 from section 1, entered on the keypad and reset.
    void setRoute12()
    {
        // Key 10 comes before the digits of the route and key 11 before the digit of the section;
        // the keys 1 and 2 are the digits themselves. Nothing is set until the reset button below
        // is clicked.
        for (const char* key : {"CommandButton1(10)", "CommandButton1(1)", "CommandButton1(2)",
                 "CommandButton1(11)", "CommandButton1(1)"})
            click(QLatin1String(key));
        click(QStringLiteral("Command1(1)"));
        // Rows count from 0 here, so section 1 is row 0.
        ASSERT_EQ(app->route().rowIndex, 0);
    }
    int signDots()
    {
        StopNameSign* sign = board().stopNameSign();
        // RGB32 pixels are read back with full opacity, as qRgb() makes its colour, so the two can
        // be compared as whole numbers.
        const QImage frame = sign->frameImage().convertToFormat(QImage::Format_RGB32);
        const qint32 fore = sign->foreColour();
        // The sign's colour has red in its lowest byte: 0x000000FF is red and 0x00FF0000 is blue.
        // The bytes are taken apart and handed over in the order qRgb() expects.
        const QRgb dot = qRgb(fore & 0xFF, (fore >> 8) & 0xFF, (fore >> 16) & 0xFF);
        int n = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                n += frame.pixel(x, y) == dot;
        return n;
    }
    // Answers the next modal box with the button of the given role.
    static void answerNextBox(QMessageBox::StandardButton which, QString* title, QString* text)
    {
        // Has to be queued before the call that opens the box, because that call does not return
        // until the box is answered. The title and text are stored through the pointers, so the
        // strings must live until then; without a box they are left as they were and the failure
        // is recorded here.
        QTimer::singleShot(0, [=] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            *title = box->windowTitle();
            *text = box->text();
            box->button(which)->click();
        });
    }
};

// QObject::isSignalConnected is protected; naming it through a class that makes it public gives
// a pointer to QObject's own member, which any object can be asked through.
struct SignalProbe : QObject {
    using QObject::isSignalConnected;
};

// The signals a class declares itself that nothing is connected to.
QStringList unconnectedSignals(const QObject& object)
{
    constexpr auto isConnected = &SignalProbe::isSignalConnected;
    QStringList missing;
    const QMetaObject* meta = object.metaObject();
    // Starting at methodOffset() leaves out what the class inherits, so QWidget's own signals,
    // which are mostly not used, are not reported.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal && !(object.*isConnected)(method))
            missing << QString::fromLatin1(method.methodSignature());
    }
    return missing;
}

TEST_F(Program, EverySignalOfTheWindowsAndTheBacklightHasAReceiver)
{
    startProgram();
    // Compared with an empty list, and not asked whether it is empty, so that a failure prints the
    // signatures left without a receiver.
    EXPECT_EQ(unconnectedSignals(console()), QStringList {});
    EXPECT_EQ(unconnectedSignals(board()), QStringList {});
    EXPECT_EQ(unconnectedSignals(app->backlight()), QStringList {});
    // The check sees a signal left out.
    ticket::PluginCache plugins;
    ConsoleWindow unwired(app->backlight(), plugins);
    EXPECT_TRUE(unconnectedSignals(unwired).contains(QStringLiteral("closeRequested()")));
}

TEST_F(Program, StartUpNamesTheBoardShapesTheKeysAndStartsSpeechOnce)
{
    startProgram();
    EXPECT_EQ(board().windowTitle(), QStringLiteral("ミモザ - 型番:") + programinfo::baseName());
    EXPECT_EQ(events.list.count(QStringLiteral("speech create")), 1);
    // The keys have their shapes once the program is up; the close test sees this same region
    // become empty.
    EXPECT_EQ(console().keyRegions()[5].boundingRect(), QRect(2, 2, 26, 23));
    EXPECT_TRUE(console().isVisible());
    EXPECT_EQ(control<QWidget>(QStringLiteral("grpQ_Tape"))->property("title").toString(),
        QStringLiteral("音合使用可"));
}

TEST_F(Program, WithoutSpeechTheAnnouncementFramesToolTipSaysWhy)
{
    for (bool speechUp : {true, false}) {
        SCOPED_TRACE(speechUp);
        speech.comesUp = speechUp;
        startProgram();
        QWidget* frame = control<QWidget>(QStringLiteral("grpQ_Tape"));
        // The fake reports only that it did not come up, without a reason, so the advice expected
        // is the one for SpeechFailure::None.
        EXPECT_EQ(frame->toolTip(), speechUp ? QString() : speechadvice::unavailable(SpeechFailure::None));
        app.reset();
    }
}

// With no sound server the output plays silently (AudioSinkOutput without a device): speech
// comes up, the frame reads "音合使用可", and its tool tip says nothing will be heard. A route
// whose announcement file is missing greys the buttons and names the file.
TEST_F(Program, TheAnnouncementFramesToolTipSaysWhatKeepsAnnouncementsFromBeingHeard)
{
    // Route 14 gets fares but no 14tp.csv, so it can be set on the board and has nothing to
    // announce.
    ASSERT_TRUE(QFile::copy(path("12.hy3"), path("14.hy3")));
    AudioSinkOutput silent(nullptr, false);
    for (IAudioOutput* output : {static_cast<IAudioOutput*>(&audio), static_cast<IAudioOutput*>(&silent)}) {
        const bool device = output == &audio;
        SCOPED_TRACE(device);
        startProgramWith(output, &speech, {});
        QWidget* frame = control<QWidget>(QStringLiteral("grpQ_Tape"));
        EXPECT_EQ(frame->property("title").toString(), QStringLiteral("音合使用可"));
        EXPECT_EQ(frame->toolTip().contains(QStringLiteral("サウンドサーバー")), !device)
            << frame->toolTip().toStdString();
        setRoute12();
        EXPECT_TRUE(control(QStringLiteral("cmdTapeNext"))->isEnabled());
        // The same keys as in setRoute12(), with 4 in place of 2.
        for (const char* key : {"CommandButton1(10)", "CommandButton1(1)", "CommandButton1(4)",
                 "CommandButton1(11)", "CommandButton1(1)"})
            click(QLatin1String(key));
        click(QStringLiteral("Command1(1)"));
        ASSERT_EQ(app->route().routeNumber, QStringLiteral("14"));
        // Either the button or its frame being disabled counts as greyed.
        EXPECT_FALSE(control(QStringLiteral("cmdTapeNext"))->isEnabled()
            && control<QWidget>(QStringLiteral("grpQ_Tape"))->isEnabled());
        const QString tip = frame->toolTip();
        EXPECT_TRUE(tip.contains(QStringLiteral("系統 14 の放送ファイルが見つかりません")))
            << tip.toStdString();
        EXPECT_TRUE(tip.contains(QDir::toNativeSeparators(path("14tp.csv")))) << tip.toStdString();
        // The two reasons stand together: without a device the tool tip names the missing file and
        // still speaks of the sound server.
        EXPECT_EQ(tip.contains(QStringLiteral("サウンドサーバー")), !device);
        app.reset();
    }
}

TEST_F(Program, KeypadEntryShowsOnTheConsoleAndResetSetsTheRoute)
{
    startProgram();
    setRoute12();
    EXPECT_EQ(control<QLabel>(QStringLiteral("Label2(0)"))->text(), QStringLiteral("12"));
    EXPECT_EQ(control<QLabel>(QStringLiteral("Label2(2)"))->text(), QStringLiteral("1"));
    EXPECT_EQ(app->route().routeNumber, QStringLiteral("12"));
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(board().fareDigit(k)->value().toInt(), fixtureFare(1, k)) << k;
    // Steps one row on, from row 0 to row 1.
    click(QStringLiteral("Command2(1)"));
    EXPECT_EQ(app->route().rowIndex, 1);
}

TEST_F(Program, DisplayClearDarkensTheBoardAndBringsTheRowBackWithTheFrameAsSpeechAllows)
{
    for (bool speechUp : {true, false}) {
        SCOPED_TRACE(speechUp);
        speech.comesUp = speechUp;
        startProgram();
        setRoute12();
        // The sign has to be lit first, or finding it dark after the click would prove nothing.
        ASSERT_GT(signDots(), 0);
        QWidget* frame = control<QWidget>(QStringLiteral("grpQ_Tape"));

        // The button toggles: this click clears the display and the next one brings it back. A
        // cleared digit holds an empty string, not 0, which is what the comparison below relies
        // on.
        click(QStringLiteral("Check1"));
        EXPECT_EQ(signDots(), 0);
        for (int k = 1; k <= 12; ++k)
            EXPECT_EQ(board().fareDigit(k)->value(), QVariant(QString())) << k;
        EXPECT_FALSE(board().clockTimer()->isActive());
        EXPECT_EQ(board().clockDigit(0)->value(), QVariant(QString()));
        EXPECT_FALSE(frame->isEnabled());

        click(QStringLiteral("Check1"));
        EXPECT_GT(signDots(), 0);
        for (int k = 1; k <= 12; ++k)
            EXPECT_EQ(board().fareDigit(k)->value().toInt(), fixtureFare(1, k)) << k;
        EXPECT_FALSE(board().clockTimer()->isActive()); // the clock digits are hidden
        // Bringing the display back must not enable announcements that speech cannot speak, so the
        // frame follows whether the engine came up.
        EXPECT_EQ(frame->isEnabled(), speechUp);
        app.reset();
    }
}

TEST_F(Program, OptionsDisableBothWindowsAndTheCurrentStopIsDrawnAgain)
{
    startProgram();
    setRoute12();
    click(QStringLiteral("Command2(1)")); // row 2
    // Kept as the picture to compare with after the dialog. The sign is then given another text,
    // so the pictures can match only if the stop was drawn again.
    const QImage secondStop = board().stopNameSign()->frameImage();
    board().setStopName(QStringLiteral("違う")); // whatever the sign shows now goes
    bool boardOff = false, consoleOff = false, shown = false;
    // The locals are captured by reference. That holds because the click on Command4 below returns
    // only after this has run and the dialog is closed.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = dialog == &app->options();
        boardOff = !board().isEnabled();
        consoleOff = !console().isEnabled();
        app->options().okButton()->click();
    });
    click(QStringLiteral("Command4"));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(boardOff);
    EXPECT_TRUE(consoleOff);
    EXPECT_TRUE(board().isEnabled());
    EXPECT_TRUE(console().isEnabled());
    EXPECT_EQ(board().stopNameSign()->frameImage(), secondStop);
}

TEST_F(Program, TheVersionBoxDisablesTheBoardWhileItIsOpen)
{
    startProgram();
    // Starts as false, so the test also fails when the box does not open and nothing is looked at.
    bool boardOff = false;
    QString shown;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        boardOff = !board().isEnabled();
        shown = box->findChild<QLabel*>(QStringLiteral("versionText"))->text();
        box->close();
    });
    click(QStringLiteral("Command8"));
    EXPECT_TRUE(boardOff);
    EXPECT_TRUE(board().isEnabled());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("機種：") + programinfo::baseName() + QLatin1Char('\n')));
    EXPECT_TRUE(shown.contains(QStringLiteral("  ServiceRelease 1")));
}

TEST_F(Program, AnnouncementButtonsStepTheFaresOnlyOnARowFlaggedOne)
{
    startProgram();
    setRoute12();
    // The announcements' flags are 0, 1, 2, 0 from the first to the last. Going forward onto the
    // second takes the fares from 0 to 1; back onto the first changes nothing; forward onto the
    // second again gives 2. The third and fourth leave 2 alone, as does going back onto the third,
    // and going back onto the second takes the fares to 1.
    struct Case {
        const char* button;
        int flag; // of the row the announcement lands on
        int dataPos; // afterwards
    } cases[] = {
        {"cmdTapeNext", 0, 0},
        {"cmdTapeNext", 1, 1},
        {"cmdTapeBack", 0, 1},
        {"cmdTapeNext", 1, 2},
        {"cmdTapeNext", 2, 2},
        {"cmdTapeNext", 0, 2},
        {"cmdTapeBack", 2, 2},
        {"cmdTapeBack", 1, 1},
    };
    for (const Case& c : cases) {
        click(QLatin1String(c.button));
        EXPECT_EQ(app->announcer().stepFlag(app->announcer().position()), c.flag) << c.button;
        EXPECT_EQ(app->route().rowIndex, c.dataPos) << c.button << " onto flag " << c.flag;
    }
}

TEST_F(Program, ScrollSlidersSetTheSignsSpeedAndPause)
{
    startProgram();
    auto* speed = control<QScrollBar>(QStringLiteral("HScroll1(0)"));
    auto* pause = control<QScrollBar>(QStringLiteral("HScroll1(1)"));
    // The slider runs against the value: its left end gives the largest speed value, 2000, and its
    // right end the smallest, 1.
    speed->setValue(speed->minimum()); // left end
    EXPECT_EQ(board().stopNameSign()->scrollSpeed(), 2000);
    // The pause is counted from the right end, maximum minus position, so a position 1200 below
    // the maximum gives 1200.
    pause->setValue(pause->maximum() - 1200);
    EXPECT_EQ(board().stopNameSign()->scrollStartWait(), 1200);
    // Both sliders feed the same sign, so moving the pause must leave the speed as it was.
    EXPECT_EQ(board().stopNameSign()->scrollSpeed(), 2000);
    speed->setValue(speed->maximum()); // right end
    EXPECT_EQ(board().stopNameSign()->scrollSpeed(), 1);
}

TEST_F(Program, BacklightButtonsRecolourTheLabelsAndOptionsApplyTheLitLevelAgain)
{
    startProgram();
    OptionStore& store = app->store();
    // Red, green and blue, with red in the lowest byte. Option4(1) lights the level whose colour
    // is the second entry, hence green below.
    store.ticketNumbers.colours = {0x000000FF, 0x0000FF00, 0x00FF0000};
    auto labelColour = [this] { return board().ticketLabel(1)->palette().color(QPalette::WindowText); };
    click(QStringLiteral("Option4(1)"));
    EXPECT_EQ(labelColour(), QColor(0, 0xFF, 0));
    // Changes the lit level's colour in the store while the label still shows the old one. Read
    // from the lowest byte it is red 0x56, green 0x34, blue 0x12, the colour expected after the
    // options are accepted.
    store.ticketNumbers.colours[1] = 0x00123456;
    QTimer::singleShot(0, [this] { app->options().okButton()->click(); });
    click(QStringLiteral("Command4"));
    EXPECT_EQ(labelColour(), QColor(0x56, 0x34, 0x12));
    // Accepting the options applies the colours again but does not change which level is lit.
    EXPECT_TRUE(control(QStringLiteral("Option4(1)"))->isChecked());
    EXPECT_EQ(app->backlight().level(), BacklightLevel::On1);
}

TEST_F(Program, TheConsoleIsOffWhileADigitDialogIsOpen)
{
    startProgram();
    // Starts as true, so the test fails when the dialog function is not called at all.
    bool consoleOn = true;
    // Takes the place of the real dialog and runs while that would be open, so it can see the
    // console's state at that moment without a modal loop.
    board().setDigitDialog([&](FareDigit&) {
        consoleOn = console().isEnabled();
        return 0;
    });
    board().fareDigit(4)->setUserSet(true);
    board().onFareDigitDoubleClicked(4);
    EXPECT_FALSE(consoleOn);
    EXPECT_TRUE(console().isEnabled());
}

TEST_F(Program, CloseAsksThenPutsEverythingAwayInOrderAndSavesLast)
{
    startProgram();
    setRoute12();
    ASSERT_GT(signDots(), 0);

    // No: nothing happens.
    QString title, text;
    // Drops what start-up logged, so the list has to stay empty through the refused close.
    events.list.clear();
    answerNextBox(QMessageBox::No, &title, &text);
    // QWidget::close() is false when the window refuses its close event, which is how the answer
    // No shows here.
    EXPECT_FALSE(console().close());
    EXPECT_EQ(title, QStringLiteral("ミモザの終了確認"));
    EXPECT_EQ(text, QStringLiteral("ミモザを終了しますか？"));
    EXPECT_TRUE(events.list.isEmpty());
    EXPECT_FALSE(ended);
    EXPECT_FALSE(QFile::exists(settingsPath()));
    EXPECT_FALSE(console().keyRegions()[5].isEmpty());
    EXPECT_GT(signDots(), 0);

    // Yes: the sign cleared and the keys' shapes released before the sounds close, the speech
    // engine after them, the settings written after that, then the end.
    events.probe = [this] {
        // Evaluated for each entry, so the log holds the state of the sign, the keys and the
        // settings file at that step as well as the order of the steps.
        return QStringLiteral(" (sign %1, keys %2, %3)")
            .arg(signDots() == 0 ? QStringLiteral("dark") : QStringLiteral("lit"))
            .arg(console().keyRegions()[5].isEmpty() ? QStringLiteral("released") : QStringLiteral("shaped"))
            .arg(QFile::exists(settingsPath()) ? QStringLiteral("saved") : QStringLiteral("not saved"));
    };
    answerNextBox(QMessageBox::Yes, &title, &text);
    EXPECT_TRUE(console().close());
    const QString before = QStringLiteral(" (sign dark, keys released, not saved)");
    QStringList expected;
    for (const char* channel : {"S1", "S2", "S3", "S4"})
        expected << QStringLiteral("close ") + programinfo::baseName() + QLatin1String(channel) + before;
    expected << QStringLiteral("speech release") + before;
    // The one entry that may read saved: the file appears between the release of speech and the
    // request to end.
    expected << QStringLiteral("end (sign dark, keys released, saved)");
    EXPECT_EQ(events.list, expected);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(console().isVisible());
}

// A part that does not let go at the close: its call returns only when the gate is opened (by
// the end of the process) or, so that a close that waits for it fails instead of hanging, after
// kHeldFor.
struct Gate {
    static constexpr auto kHeldFor = std::chrono::seconds(10);
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    void hold()
    {
        std::unique_lock lock(mutex);
        // The predicate covers a gate that was opened before the wait began, and wake-ups without
        // cause. The result is not looked at: after the time limit the caller is let through as
        // well.
        opened.wait_for(lock, kHeldFor, [this] { return open; });
    }
    void letGo()
    {
        const std::lock_guard lock(mutex);
        open = true;
        // Wakes every waiting thread. The gate stays open, so later calls of hold() return at
        // once.
        opened.notify_all();
    }
};

// Comes up at once and answers as a ready engine, but blocks the thread that releases it until the
// gate opens.
class HeldSpeech final : public ISpeechEngine {
public:
    explicit HeldSpeech(std::shared_ptr<Gate> gate)
        : m_gate(std::move(gate))
    {
    }
    void create(std::function<void(bool)> ready) override
    {
        if (ready) ready(true);
    }
    void speak(const QString&) override { }
    void stop() override { }
    qint32 status() const override { return kStatusReady; }
    void release() override { m_gate->hold(); }
    QStringList engineNames() const override { return {}; }
    QStringList voiceNames() const override { return {}; }
    SpeechSettings settings() const override { return {}; }
    void setSettings(const SpeechSettings&) override { }

private:
    // Shared with the function that ends the process. That function runs on the deadline's thread,
    // so the gate must not depend on who lets go first.
    std::shared_ptr<Gate> m_gate;
};

class HeldAudio final : public IAudioOutput {
public:
    explicit HeldAudio(std::shared_ptr<Gate> gate)
        : m_gate(std::move(gate))
    {
    }
    void open(const QString&, Pcm) override { }
    void play(const QString&) override { }
    void stop(const QString&) override { }
    // Blocks at the first of the program's four channels; once the gate is open the others pass at
    // once. Without anyone to open it the four waits would add up to about 40 seconds.
    void close(const QString&) override { m_gate->hold(); }
    qint64 remainingMs(const QString&) const override { return 0; }

private:
    std::shared_ptr<Gate> m_gate;
};

// When the deadline ended the process and what was on disk then; written on the deadline's
// thread, which may outlive the test.
struct EndAtOnce {
    std::mutex mutex;
    std::condition_variable changed;
    // Empty until the deadline has acted, which is what the waiting test asks for; the time and
    // the bytes are stored under the same lock.
    std::optional<std::chrono::steady_clock::time_point> at;
    QByteArray settingsThen;
};

TEST_F(Program, AConfirmedCloseEndsTheProcessSoonWhateverTheSoundAndSpeechAreDoing)
{
    // What an orderly close writes in this state.
    startProgram();
    setRoute12();
    QString title, text;
    answerNextBox(QMessageBox::Yes, &title, &text);
    ASSERT_TRUE(console().close());
    QFile written(settingsPath());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray expected = written.readAll();
    written.close();
    // The function at the deadline reports empty bytes when it cannot open the file, so an empty
    // reference would let a missing file pass as a complete one.
    ASSERT_FALSE(expected.isEmpty());

    const auto gate = std::make_shared<Gate>();
    HeldSpeech heldSpeech(gate);
    HeldAudio heldAudio(gate);
    AudioSinkOutput noDevice(nullptr, false);
    FakeSpeech neverUp;
    // Keeps the engine from reporting ready, so the close comes while it is still starting.
    neverUp.autoReady = false;
    const struct {
        const char* what;
        IAudioOutput* audio;
        ISpeechEngine* speech;
        bool held;
    } cases[] = {
        {"a speech engine that does not let go", &audio, &heldSpeech, true},
        {"a sound output that does not let go", &heldAudio, &speech, true},
        {"no sound device, a speech engine still starting", &noDevice, &neverUp, false},
    };
    // Far above the budget, far below the hold: a sanity bound, not a measurement.
    constexpr auto kSanity = std::chrono::seconds(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app.reset();
        ended = false;
        // One gate serves all the cases, and the end of the one before left it open.
        gate->open = false;
        // Fails when the run before wrote no file. Removing it means that what is found later
        // comes from this run.
        ASSERT_TRUE(QFile::remove(settingsPath()));
        const auto end = std::make_shared<EndAtOnce>();
        // Runs on the deadline's thread and may do so after the test has returned, so it owns what
        // it uses: shared pointers and a copy of the path, nothing of the fixture.
        startProgramWith(c.audio, c.speech, [end, gate, path = settingsPath()] {
            QFile file(path);
            // Read before the gate opens, so a close that is held up cannot have changed the file
            // yet.
            const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            {
                const std::lock_guard lock(end->mutex);
                end->at = std::chrono::steady_clock::now();
                end->settingsThen = bytes;
                end->changed.notify_all();
            }
            gate->letGo(); // the process is gone: nothing is held any longer
        });
        setRoute12();
        std::chrono::steady_clock::time_point yesAt;
        // Written out instead of using answerNextBox(), because the time is counted from the click
        // on Yes.
        QTimer::singleShot(0, [&yesAt] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            yesAt = std::chrono::steady_clock::now();
            box->button(QMessageBox::Yes)->click();
        });
        EXPECT_TRUE(console().close());
        std::unique_lock lock(end->mutex);
        // With nothing held, close() may return before the deadline has passed, so its end is
        // waited for. With a held part it has already happened, and the predicate is true at once.
        ASSERT_TRUE(end->changed.wait_for(lock, kSanity, [&] { return end->at.has_value(); }));
        EXPECT_LT(*end->at - yesAt, kSanity);
        // Ended with the settings complete on disk, whether the close or the deadline wrote them.
        EXPECT_EQ(end->settingsThen, expected);
        // A held part came back only when the process was ended; the close then wrote nothing more.
        EXPECT_TRUE(ended);
        if (c.held) {
            EXPECT_LT(*end->at - yesAt, Gate::kHeldFor);
            EXPECT_TRUE(gate->open);
        }
        QFile after(settingsPath());
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        // Read again after close() has returned: a close that comes back late must leave the file
        // as the deadline saw it.
        EXPECT_EQ(after.readAll(), expected);
    }
}

TEST_F(Program, AConsoleRestoredUnderTheDisplayWindowIsMovedBesideIt)
{
    // The settings a close wrote, cut short before the console's record: the restore puts both
    // windows at (0, 0), the console behind the display window.
    startProgram();
    QString title, text;
    answerNextBox(QMessageBox::Yes, &title, &text);
    ASSERT_TRUE(console().close());
    QFile file(settingsPath());
    // Keeps the first 100 bytes, so the next start meets a file that begins well and ends early.
    ASSERT_TRUE(file.resize(100));
    app.reset();
    ended = false;

    startProgram();
    // The local name hides the accessor, hence this-> on the right.
    const QRect board = this->board().frameGeometry();
    const QRect shown = console().frameGeometry();
    EXPECT_EQ(board.topLeft(), QPoint(0, 0));
    // A strip one pixel high along the top of the console's frame. Only this has to be clear of
    // the display window, so the console can still be grabbed and moved; lower parts may overlap.
    const QRect topEdge(shown.topLeft(), QSize(shown.width(), 1));
    EXPECT_FALSE(board.intersects(topEdge)) << shown.x() << ", " << shown.y();
    EXPECT_TRUE(console().screen()->availableGeometry().contains(shown)) << shown.x() << ", " << shown.y();
}

TEST_F(Program, TheBuiltInVoiceSpeaksThroughTheProgramsOutputAndItsSettingsLiveBesideTheSettingsFile)
{
    const QString voiceFile = voicesettings::pathBeside(settingsPath());
    const QString builtIn = QString::fromUtf16(EspeakEngine::kName);
    const QString voiceChannel = QString::fromUtf16(EspeakEngine::kAlias);
    // Chosen before, whatever this system's default would be.
    VoiceSettings chosen;
    chosen.engine = builtIn;
    chosen.byEngine[builtIn] = SpeechSettings {builtIn, QStringLiteral("ja"), 0.25, 0.0, 0.8};
    ASSERT_TRUE(voicesettings::write(voiceFile, chosen));

    FakeAudioOutput output(time);
    audioOutput = &output;
    // With a null pointer the program makes its own engine, and the stored choice decides which
    // one.
    speechEngine = nullptr;
    // The function is copied into the timer's lambda and runs inside the dialog's event loop;
    // accept() then ends that loop and lets the click return. An action that is passed in
    // therefore only has to inspect or change the dialog.
    const auto openVoiceDialog = [this](const std::function<void(QDialog&)>& act) {
        QTimer::singleShot(0, [act] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
            dialog->accept();
        });
        click(QStringLiteral("cmdTapeSet"));
    };
    // The first run finds the stored rate 0.25 as 25 on the slider and moves it to 60. The second
    // finds 60, which shows that the change outlived the program.
    for (const int run : {1, 2}) {
        SCOPED_TRACE(run);
        startProgram();
        // This engine does not come up inside create() as the fake does, so events are run until
        // it is ready, for 5 seconds at most.
        ASSERT_TRUE(runEventsUntil([&] { return app->announcer().speechReady(); }, 5000));
        setRoute12();
        click(QStringLiteral("cmdTapeNext"));
        EXPECT_TRUE(runEventsUntil([&] { return output.isPlaying(voiceChannel); }, 5000))
            << "the voice plays on its own channel of the program's sound output";
        click(QStringLiteral("cmdTapeStop"));
        EXPECT_FALSE(output.isPlaying(voiceChannel));
        openVoiceDialog([&](QDialog& d) {
            EXPECT_EQ(d.findChild<QComboBox*>(QStringLiteral("engine"))->currentData().toString(), builtIn);
            auto* rate = d.findChild<QSlider*>(QStringLiteral("速さ"));
            EXPECT_EQ(rate->value(), run == 1 ? 25 : 60);
            rate->setValue(60);
        });
        // Checked while the program is still running: accepting the dialog writes the file, not
        // the close.
        EXPECT_DOUBLE_EQ(voicesettings::read(voiceFile).byEngine.at(builtIn).rate, 0.6);
        QString title, text;
        answerNextBox(QMessageBox::Yes, &title, &text);
        EXPECT_TRUE(console().close());
        app.reset();
    }
    EXPECT_TRUE(QFile::exists(settingsPath()));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.json")}),
        QStringList {QFileInfo(voiceFile).fileName()});
}

} // namespace

TEST_F(Program, TheRouteListSetsARouteOfTheOptionsFareFolderByName)
{
    startProgram();
    RouteListButton* list = console().routeListButton();
    // startProgram() sets the fare folder after start-up, so the list is read again before it is
    // looked at.
    list->refresh();
    ASSERT_EQ(list->routes().size(), 1U);
    const QString label = QStringLiteral("12 ") + kStops[0] + u'→' + kStops[std::size(kStops) - 1];
    EXPECT_EQ(list->routeMenu()->actions().value(0)->text(), label);
    // An entry of the menu does what keypad and reset do together: it sets the route and shows its
    // first row.
    list->routeMenu()->actions().value(0)->trigger();
    EXPECT_EQ(app->route().routeNumber, QStringLiteral("12"));
    EXPECT_EQ(app->route().rowIndex, 0);
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(board().fareDigit(k)->value().toInt(), fixtureFare(1, k)) << k;
}

TEST_F(Program, TheDataPageOpensTheGtfsImportOverTheOptions)
{
    startProgram();
    QString importTitle;
    bool overOptions = false;
    QTimer::singleShot(0, [&] {
        // Queued before the click below, since that click blocks until the import window closes.
        // The outer function runs in the options' event loop, this inner one in that of the import
        // window opened on top.
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            importTitle = w->windowTitle();
            overOptions
                = w->windowHandle() && w->windowHandle()->transientParent() == app->options().windowHandle();
            // The window on top is closed first, then the options below it, so that both nested
            // loops end and the click on Command4 returns.
            w->close();
            app->options().okButton()->click();
        });
        app->options().dataFoldersPage()->gtfsImportButton()->click();
    });
    click(QStringLiteral("Command4"));
    EXPECT_EQ(importTitle, QStringLiteral("GTFS-JP 取り込み"));
    EXPECT_TRUE(overOptions);
    EXPECT_TRUE(console().isEnabled());
}

// A route imported from a feed is written into the options' folders, listed by name on the
// console, and rides on the board.
TEST_F(Program, ARouteImportedFromAFeedIsListedAndSetOnTheBoard)
{
    startProgram();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("feed")));
    ASSERT_TRUE(importfixture::writeZip(path("feed/feed.zip"), importfixture::feed()));
    std::vector<ImportedRoute> imported;
    bool overBoard = false;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<GtfsImportWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        // Opened through the program itself the window belongs to the board; opened from the data
        // page it belongs to the options, as the test before shows.
        overBoard = window->windowHandle()->transientParent() == board().windowHandle();
        QObject::connect(
            window, &GtfsImportWindow::routeImported, [&](const ImportedRoute& r) { imported.push_back(r); });
        window->loadFeed(path("feed/feed.zip"));
        QElapsedTimer clock;
        clock.start();
        // Loading goes on while events are run, so the loop waits for them in steps of at most 50
        // ms and gives up after a minute instead of hanging.
        while (window->loading() && clock.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QTreeWidget* list = window->patternList();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(GtfsImportWindow::RouteColumn) == QStringLiteral("7 空港線"))
                list->setCurrentItem(list->topLevelItem(i));
        // The number decides the names of the files: 7 gives 7.hy3 and 7tp.csv in the options'
        // folders.
        window->routeNumberEdit()->setText(QStringLiteral("7"));
        window->importButton()->click();
        window->close();
    });
    app->openGtfsImport();
    EXPECT_TRUE(overBoard);
    ASSERT_EQ(imported.size(), 1U);
    EXPECT_EQ(imported[0].farePath, path("7.hy3"));
    EXPECT_EQ(imported[0].announcementPath, path("7tp.csv"));
    // The route written opens in the route editor, the import window gone.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The window object may still be around after it was closed, so what counts is that it is
        // not visible.
        if (qobject_cast<GtfsImportWindow*>(w)) {
            EXPECT_FALSE(w->isVisible());
        }
    }
    ASSERT_TRUE(app->routeEditor().isVisible());
    EXPECT_EQ(app->routeEditor().document().routeNumber(), 7);
    EXPECT_EQ(app->routeEditor().document().data().stops.size(), 3U);
    app->routeEditor().close();

    RouteListButton* list = console().routeListButton();
    list->refresh();
    QStringList labels;
    for (QAction* a : list->routeMenu()->actions())
        labels << a->text();
    ASSERT_EQ(labels.size(), 2) << labels.join(u',').toStdString();
    // The list goes by number, so 7 stands before 12; sorted as text, 12 would come first.
    EXPECT_EQ(labels[0], QStringLiteral("7 駅前→空港"));
    list->routeMenu()->actions().value(0)->trigger();
    EXPECT_EQ(app->route().routeNumber, QStringLiteral("7"));
    EXPECT_EQ(app->route().rowCount, 3);
    EXPECT_EQ(board().fareDigit(1)->value().toInt(), 200); // zone Z1 to Z1
    click(QStringLiteral("Command2(1)"));
    EXPECT_EQ(board().fareDigit(1)->value().toInt(), 300); // Z1 to Z2
}

TEST_F(Program, TheAutomaticRideTakesTheButtonsPathsToTheLastStop)
{
    startProgram();
    AutoRide& ride = app->autoRide();
    EXPECT_FALSE(ride.start()); // no route set yet
    setRoute12();
    int finished = 0;
    QObject::connect(&ride, &AutoRide::finished, [&] { ++finished; });
    ride.setDwellMs(1000);
    events.list.clear();
    ASSERT_TRUE(ride.start());
    // Takes the ride's clock to 100 seconds without waiting. With a second at each stop that is
    // ample for four announcements and five rows.
    rideTimer.advanceTo(100000, ride);

    // The four announcements, spoken as the 送り button speaks them; the one flagged 1 moved the
    // fares, the rest of the route was stepped as データ送り steps it.
    QStringList spoken;
    for (const QString& e : events.list)
        if (e.startsWith(QStringLiteral("speak "))) spoken << e;
    EXPECT_EQ(spoken,
        (QStringList {QStringLiteral("speak one"), QStringLiteral("speak two"), QStringLiteral("speak three"),
            QStringLiteral("speak four")}));
    EXPECT_EQ(app->announcer().position(), 4);
    // Row 4 is the last of the five. The announcement flagged 1 gives one step, from row 0 to row
    // 1, and the ride adds the other three.
    EXPECT_EQ(app->route().rowIndex, 4);
    EXPECT_EQ(board().fareDigit(3)->value().toInt(), fixtureFare(5, 3));
    EXPECT_EQ(ride.state(), AutoRide::State::Stopped);
    EXPECT_EQ(finished, 1);
}

TEST_F(Program, TheAutomaticRideWaitsWhileADialogIsOpenOrTheDisplayIsClearedAndStopsAtTheClose)
{
    startProgram();
    setRoute12();
    AutoRide& ride = app->autoRide();
    ride.setDwellMs(1000);
    ASSERT_TRUE(ride.start());
    console().setEnabled(false); // as while the options dialog is open
    // Twenty times the dwell goes by, so a ride that did not wait would have announced long
    // before.
    rideTimer.advanceTo(20000, ride);
    EXPECT_EQ(app->announcer().position(), 0);
    console().setEnabled(true);
    // Times are absolute, not steps. One poll after the console is enabled again is enough for the
    // ride to go on.
    rideTimer.advanceTo(20000 + AutoRide::kPollMs, ride);
    EXPECT_EQ(app->announcer().position(), 1);
    // 表示消去 holds it too, as it holds the console's stepping.
    click(QStringLiteral("Check1"));
    rideTimer.advanceTo(60000, ride);
    EXPECT_EQ(app->announcer().position(), 1);
    click(QStringLiteral("Check1"));
    rideTimer.advanceTo(70000, ride);
    // At least 2, because how far the ride gets in these ten seconds does not matter here.
    EXPECT_GE(app->announcer().position(), 2);

    QString title, text;
    answerNextBox(QMessageBox::Yes, &title, &text);
    EXPECT_TRUE(console().close());
    EXPECT_EQ(ride.state(), AutoRide::State::Stopped);
}

// A named pipe under the view file's name: read as the defaults at the start, and the first
// change of the view that cannot be saved is said (once while the fault lasts), never waited on.
TEST_F(Program, AViewFileThatCannotBeSavedIsSaidOnce)
{
    const QString view = path("program.view");
    ASSERT_EQ(exhibit::settingsPathBeside(settingsPath()), view);
    // Opening a pipe for reading normally blocks until somebody opens the other end, so a start
    // that just opened this file would hang in startProgram().
    ASSERT_TRUE(fifo::make(view));
    startProgram();
    EXPECT_EQ(board().boardScale(), 1.0);
    QString title, text;
    answerNextBox(QMessageBox::Ok, &title, &text);
    board().viewAction(4)->trigger();
    EXPECT_EQ(title, QStringLiteral("ミモザ"));
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("表示の設定 %1 を保存できません: %2").arg(view, regularfile::notAFileText())))
        << text.toStdString();
    bool saidAgain = false;
    // No box is expected, so this does not insist on one. If one does open it is noted and
    // answered, so the test fails instead of hanging in the box.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            saidAgain = true;
            box->button(QMessageBox::Ok)->click();
        }
    });
    board().viewAction(4)->trigger();
    // Without a box no event loop has run the timer yet. Running it here keeps it from answering
    // the confirmation of the close below.
    QCoreApplication::processEvents();
    EXPECT_FALSE(saidAgain);
    // The failed saves have left the pipe in place and not put a plain file there.
    EXPECT_FALSE(regularfile::isRegularFile(view));
    answerNextBox(QMessageBox::Yes, &title, &text);
    ASSERT_TRUE(console().close());
}

// The settings file is read at start-up without the options dialog: the board shows the options
// it holds, the console lists the plug-in's companies, and the dialog, made when first opened,
// shows what was read.
TEST_F(Program, TheSettingsFileLoadsAndTheBoardShowsItsOptionsWithNoOptionsDialogMade)
{
    PluginFiles plugins;
    const QString plugin
        = plugins.write(QStringLiteral("two.4RI"), pluginJson(R"("companies":["甲交通","乙交通"],)"));
    SettingsValues values;
    values.options.ticketNumbers.shown = OptionValues::Check::Unchecked;
    // The three levels get the same colour, so the label's colour does not depend on which one is
    // lit. With red in the lowest byte it reads 0x30, 0x20, 0x10.
    values.options.ticketNumbers.colours = {0x00102030, 0x00102030, 0x00102030};
    values.options.digitColours = {.back = 0x00010101, .unlit = 0x00020202, .lit = 0x00030303};
    values.options.stopName.backColour = 0x00445566;
    values.options.stopName.font = OptionValues::SignFont::Mincho;
    values.options.infoDigits.dataColumn = 120;
    values.options.ticketPreview.enabled = OptionValues::Check::Checked;
    values.options.ticketPreview.pluginPath = plugin;
    QFile file(settingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is made with the program's own schema and codec, so the test holds no bytes of the
    // format.
    file.write(settingsfile::write(settingsschema::imageOf(values)));
    file.close();

    startProgram();
    // Counts the options windows that exist, shown or not.
    const auto dialogs = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->objectName() == QStringLiteral("frmOption");
        return n;
    };
    EXPECT_EQ(dialogs(), 0);
    EXPECT_TRUE(board().ticketLabel(1)->isHidden());
    EXPECT_EQ(board().ticketLabel(1)->palette().color(QPalette::WindowText), QColor(0x30, 0x20, 0x10));
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(board().fareDigit(k)->litColour(), 0x00030303) << k;
    EXPECT_EQ(board().clockDigit(0)->backColour(), 0x00010101);
    EXPECT_EQ(board().stopNameSign()->backColour(), 0x00445566);
    EXPECT_EQ(board().stopNameSign()->fontMode(), qint16(OptionValues::SignFont::Mincho));
    auto* companies = control<QComboBox>(QStringLiteral("Combo1"));
    ASSERT_NE(companies, nullptr);
    EXPECT_EQ(companies->count(), 2);
    EXPECT_EQ(companies->itemText(1), QStringLiteral("乙交通"));
    EXPECT_EQ(app->store().infoDigits.dataColumn, 120);

    // The first call makes the dialog, so the count goes from 0 to 1; filling it must not change
    // the values in the store.
    OptionsDialog& dialog = app->options();
    EXPECT_EQ(dialogs(), 1);
    EXPECT_EQ(app->store().infoDigits.dataColumn, 120);
    EXPECT_EQ(dialog.ticketPreviewPage()->pluginPathEdit()->text(), plugin);
    EXPECT_EQ(dialog.ticketPreviewPage()->pluginNotesEdit()->toPlainText(), QString());
    EXPECT_EQ(dialog.ticketPreviewPage()->pluginPropertiesList()->count(), 6);
}

TEST_F(Program, TheBoardsSizeComesBackFromItsOwnFileAndTheSettingsFileKeepsItsBytes)
{
    // A run that changes nothing of the view, for the settings file's bytes.
    startProgram();
    QString title, text;
    answerNextBox(QMessageBox::Yes, &title, &text);
    ASSERT_TRUE(console().close());
    app.reset();
    QFile plain(settingsPath());
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    const QByteArray plainBytes = plain.readAll();
    plain.close();
    // Lets the second run begin without a settings file, as the first did, so the two files
    // written can be compared byte by byte.
    ASSERT_TRUE(QFile::remove(settingsPath()));

    const QString view = path("program.view");
    ASSERT_EQ(exhibit::settingsPathBeside(settingsPath()), view);
    // Scale, full screen and dwell time in milliseconds. An empty string from write() means
    // success, otherwise it is the error text.
    ASSERT_EQ(exhibit::write(view, {1.5, false, 7000}), QString());
    startProgram();
    EXPECT_EQ(board().boardScale(), 1.5);
    EXPECT_EQ(board().size(), DisplayBoardWindow::scaledSize(1.5));
    EXPECT_EQ(app->autoRide().dwellMs(), 7000);
    // The operator's choices are kept as they are made.
    board().viewAction(4)->trigger();
    // Read while the program is still running: the choice is already on disk, with the scale and
    // the dwell time as they were.
    EXPECT_EQ(exhibit::read(view), (ExhibitSettings {1.5, true, 7000}));
    answerNextBox(QMessageBox::Yes, &title, &text);
    ASSERT_TRUE(console().close());
    app.reset();
    QFile changed(settingsPath());
    ASSERT_TRUE(changed.open(QIODevice::ReadOnly));
    // Although the board was larger and went to full screen, nothing of this may show in the
    // settings file.
    EXPECT_EQ(changed.readAll(), plainBytes);

    // Full screen comes back too, and a size too large for the screen gives one that fits.
    ASSERT_EQ(exhibit::write(view, {16.0, true, 5000}), QString());
    startProgram();
    EXPECT_TRUE(board().isBoardFullScreen());
    EXPECT_TRUE(board().scaleFits(board().boardScale()));
    EXPECT_GE(board().boardScale(), 1.0);
}

namespace {

// The window the program's keys go to now.
void activate(QWidget& window)
{
    QApplication::setActiveWindow(&window);
    // Shortcuts in Qt depend on the active window. Checking it here reports a failed activation as
    // such, and not as a key that did nothing.
    ASSERT_EQ(QApplication::activeWindow(), &window);
}

TEST_F(Program, KeyBRingsTheStopChimeSaysTheLineLightsTheLampAndTheNextStepPutsItOut)
{
    // The demo chime on the announcements' channel, heard for its length on the sound output's
    // clock; the line after it.
    FakeAudioOutput output(time);
    audioOutput = &output;
    // The stop button is switched on through the view file, so it is in use from the start.
    ExhibitSettings on;
    on.stopButton = true;
    ASSERT_EQ(exhibit::write(path("program.view"), on), QString());
    startProgram();
    setRoute12();
    StopLamp* lamp = board().stopLamp();
    ASSERT_TRUE(board().isStopLampShown());
    EXPECT_FALSE(lamp->isLit());
    EXPECT_EQ(accessiblevalue::of(lamp), QStringLiteral("消灯"));
    const QString channel = programinfo::baseName() + QStringLiteral("S3");
    // Start-up and setting the route also use the sound output, so the logs are emptied to leave
    // just what the key causes.
    output.log.clear();
    output.opened.clear();
    events.list.clear();

    activate(board());
    QTest::keyClick(&board(), Qt::Key_B);
    EXPECT_TRUE(app->stopRequest().isLit());
    EXPECT_TRUE(lamp->isLit());
    EXPECT_EQ(accessiblevalue::of(lamp), QStringLiteral("点灯"));
    ASSERT_TRUE(output.log.contains(QStringLiteral("play ") + channel))
        << output.log.join(u' ').toStdString();
    ASSERT_EQ(output.opened.size(), 1U);
    EXPECT_EQ(output.opened.back().first, channel);
    const qint64 chimeMs = output.opened.back().second.durationMs();
    EXPECT_GT(chimeMs, 500); // the demo's samples/sounds/stop.wav
    // Not said while the chime is heard.
    stopCallTimer.advanceTo(chimeMs / 2, app->stopCall());
    EXPECT_TRUE(events.list.filter(QStringLiteral("speak ")).isEmpty());
    // Two clocks have to move. This one decides whether the chime can still be heard; the call's
    // timer below only gives it the occasion to look. Half the chime on the timer alone, as above,
    // must not bring the line.
    time.now += chimeMs + 1; // the sound output's clock, since the chime began
    stopCallTimer.advanceTo(chimeMs + 1000, app->stopCall());
    EXPECT_EQ(
        events.list.filter(QStringLiteral("speak ")), QStringList {QStringLiteral("speak 次、止まります。")});
    EXPECT_FALSE(app->stopCall().isRunning());

    // A second press while lit does nothing; key B on the console is the same key.
    output.log.clear();
    activate(console());
    QTest::keyClick(&console(), Qt::Key_B);
    EXPECT_TRUE(output.log.isEmpty());

    // データ送り: the bus at the stop, the lamp out.
    click(QStringLiteral("Command2(1)"));
    EXPECT_FALSE(lamp->isLit());
    EXPECT_EQ(accessiblevalue::of(lamp), QStringLiteral("消灯"));
    // From the console this time, lit again.
    QTest::keyClick(&console(), Qt::Key_B);
    EXPECT_TRUE(lamp->isLit());
}

TEST_F(Program, TheStopButtonOffIgnoresKeyBAndTheClickAndItsMenuEntriesFollowIt)
{
    startProgram();
    StopLamp* lamp = board().stopLamp();
    QAction* use = board().findChild<QAction*>(QStringLiteral("stopButtonUse"));
    QAction* press = board().findChild<QAction*>(QStringLiteral("stopButtonPress"));
    ASSERT_NE(use, nullptr);
    ASSERT_NE(press, nullptr);
    EXPECT_TRUE(board().actions().contains(use));
    EXPECT_FALSE(use->isChecked());
    EXPECT_FALSE(press->isEnabled());
    EXPECT_FALSE(board().isStopLampShown());
    EXPECT_EQ(board().size(), DisplayBoardWindow::scaledSize(1.0));
    activate(board());
    QTest::keyClick(&board(), Qt::Key_B);
    // Asks for the button without going through the key, so the refusal is shown to lie behind the
    // key as well.
    app->pressStopButton();
    EXPECT_FALSE(app->stopRequest().isLit());

    // Turned on from the menu (and kept in the view file): the window grows by the lamp's strip.
    use->trigger();
    EXPECT_TRUE(press->isEnabled());
    EXPECT_TRUE(board().isStopLampShown());
    EXPECT_TRUE(exhibit::read(path("program.view")).stopButton);
    press->trigger();
    EXPECT_TRUE(lamp->isLit());
    QTest::mouseClick(lamp, Qt::LeftButton); // lit: a click does nothing more
    EXPECT_TRUE(lamp->isLit());
    // Switching the button off while the lamp is lit has to put it out too, or it would come back
    // lit when shown again.
    use->trigger();
    EXPECT_FALSE(lamp->isLit());
    EXPECT_FALSE(board().isStopLampShown());
    EXPECT_FALSE(exhibit::read(path("program.view")).stopButton);
    // The lamp is hidden now, but QTest can still send it a click; the request must stay unlit.
    QTest::mouseClick(lamp, Qt::LeftButton);
    EXPECT_FALSE(app->stopRequest().isLit());
    EXPECT_EQ(board().size(), DisplayBoardWindow::scaledSize(1.0));
}

} // namespace
