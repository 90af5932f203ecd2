// The whole program under a real window manager (tests/support/with-openbox.sh starts Xvfb and
// openbox): where the focus is at the start and after each of the console's dialogs, the
// company list's Enter after a dialog, and the route editor opened from the options dialog.
// Keys and clicks go through the X server (xdotool), so the manager's focus takes part as on a
// desktop. Without a window manager (or xdotool) the tests are skipped.
#include "app/FareboardApp.h"
#include "board/DisplayBoardWindow.h"
#include "console/ConsoleWindow.h"
#include "editor/RouteEditorWindow.h"
#include "fare/FareFile.h"
#include "fare/RouteState.h"
#include "options/DataFoldersPage.h"
#include "options/OptionsDialog.h"
#include "settings/OptionStore.h"
#include "speech/SpeechEngine.h"
#include "tests/support/FakeRideTimer.h"
#include "tests/support/FakeWait.h"
#include "tests/support/SoundFakes.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 10000;

class SilentAudio final : public IAudioOutput {
public:
    void open(const QString&, Pcm) override { }
    void play(const QString&) override { }
    void stop(const QString&) override { }
    void close(const QString&) override { }
    qint64 remainingMs(const QString&) const override { return 0; }
};

class ReadySpeech final : public ISpeechEngine {
public:
    bool readsKanji() const override { return true; }
    void create(std::function<void(bool ok)> ready) override
    {
        if (ready) ready(true);
    }
    void speak(const QString&) override { }
    void stop() override { }
    qint32 status() const override { return kStatusReady; }
    void release() override { }
    QStringList engineNames() const override { return {}; }
    QStringList voiceNames() const override { return {}; }
    SpeechSettings settings() const override { return {}; }
    void setSettings(const SpeechSettings&) override { }
};

bool windowManagerRunning()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) return false;
    QProcess wmctrl;
    wmctrl.start(QStringLiteral("wmctrl"), {QStringLiteral("-m")});
    return wmctrl.waitForFinished(kWaitMs) && wmctrl.exitCode() == 0;
}

// Real input through the X server; returns once xdotool has sent it.
void xdotool(const QStringList& args)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0) << args.join(u' ').toStdString();
}

void pressKey(const char* key)
{
    xdotool({QStringLiteral("key"), QLatin1String(key)});
}

void clickOn(QWidget* w)
{
    const QPoint at = w->mapToGlobal(w->rect().center());
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
        QStringLiteral("click"), QStringLiteral("1")});
}

// A modal window closed as the operator would: the options dialog by its OK (its only way out),
// a box by its close.
void closeModal(QWidget* modal)
{
    if (auto* options = qobject_cast<OptionsDialog*>(modal))
        options->okButton()->click();
    else
        modal->close();
}

// Runs then() once the modal window on top is active (the window manager gave it the focus);
// asked from a timer, so it also runs inside a dialog's own event loop.
void whenModalActive(const std::function<void(QWidget*)>& then)
{
    auto* poll = new QTimer;
    poll->setInterval(20);
    auto* left = new int(kWaitMs / 20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, left, then] {
        QWidget* modal = QApplication::activeModalWidget();
        if ((modal && modal->isActiveWindow() && QApplication::activeWindow() == modal) || --*left <= 0) {
            poll->stop();
            poll->deleteLater();
            delete left;
            const bool active = modal && modal->isActiveWindow();
            then(active ? modal : nullptr);
            // Never activated: closed here, so the test fails instead of waiting on it.
            if (!active && modal) closeModal(modal);
        }
    });
    poll->start();
}

// Notes that a key reached the program, whichever widget takes it.
class KeySeen final : public QObject {
public:
    explicit KeySeen(int key)
        : m_key(key)
    {
        qApp->installEventFilter(this);
    }
    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == m_key) seen = true;
        return false;
    }

private:
    int m_key;
};

class UnderWindowManager : public ::testing::Test {
protected:
    QTemporaryDir dir;
    SilentAudio audio;
    ReadySpeech speech;
    ManualTime time;
    FakeWait wait {time};
    FakeRideTimer rideTimer;
    std::unique_ptr<FareboardApp> app;

    static void SetUpTestSuite() { FareboardApp::registerFonts(); }

    void SetUp() override
    {
        if (!windowManagerRunning()) GTEST_SKIP() << "no window manager (run under with-openbox.sh)";
        ASSERT_TRUE(dir.isValid());
        std::vector<FareRow> rows(3);
        const QString stops[]
            = {QStringLiteral("駅前"), QStringLiteral("市役所前"), QStringLiteral("車庫前")};
        for (int r = 0; r < 3; ++r) {
            rows[r].stopName = stops[r];
            rows[r].ticketNumber = static_cast<qint16>(r + 1);
            for (int k = 0; k < 12; ++k)
                rows[r].fares[k] = static_cast<qint16>(100 * (r + 1) + 10 * k);
        }
        QString error;
        ASSERT_TRUE(writeFareFile(QDir(dir.path()).filePath(QStringLiteral("12.hy3")), rows, &error))
            << error.toStdString();
        // Announcements, so that the announcement buttons (調整 among them) work once route 12 is set.
        QFile announcements(QDir(dir.path()).filePath(QStringLiteral("12tp.csv")));
        ASSERT_TRUE(announcements.open(QIODevice::WriteOnly));
        announcements.write("one,0,0\r\ntwo,0,0\r\n");
        AppConfig config;
        config.settingsPath = QDir(dir.path()).filePath(QStringLiteral("program.in4"));
        config.endProgram = [] {};
        config.audioOutput = &audio;
        config.speechEngine = &speech;
        config.wait = &wait;
        config.rideTimer = &rideTimer;
        app = std::make_unique<FareboardApp>(config);
        app->start();
        app->store().folders.fares = dir.path();
        app->store().folders.announcements = dir.path();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&board(), kWaitMs));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&console(), kWaitMs));
    }
    void TearDown() override { app.reset(); }

    ConsoleWindow& console() { return app->console(); }
    DisplayBoardWindow& board() { return app->displayWindow(); }
    template <class T = QPushButton> T* control(const QString& objectName)
    {
        T* w = console().findChild<T*>(objectName);
        EXPECT_NE(w, nullptr) << objectName.toStdString();
        return w;
    }
    // Route 12 set from the keypad, then one stop on: a route setting would go back to the first.
    void setRoute12AndStepOn()
    {
        for (const char* key : {"CommandButton1(10)", "CommandButton1(1)", "CommandButton1(2)",
                 "CommandButton1(11)", "CommandButton1(1)", "Command1(1)", "Command2(1)"})
            control(QLatin1String(key))->click();
        ASSERT_EQ(app->route().rowIndex, 1);
    }
    // The console active with this control focused, as the window manager reports it.
    bool focusedOn(QWidget* w)
    {
        return QTest::qWaitFor(
            [&] { return console().isActiveWindow() && QApplication::focusWidget() == w; }, kWaitMs);
    }
    static QString focusName()
    {
        QWidget* f = QApplication::focusWidget();
        QWidget* active = QApplication::activeWindow();
        return QStringLiteral("focus on %1, active window %2")
            .arg(f ? f->objectName() : QStringLiteral("nothing"),
                active ? active->windowTitle() : QStringLiteral("none"));
    }
};

TEST_F(UnderWindowManager, TheConsoleHasTheFocusAtTheStart)
{
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return console().isActiveWindow() && console().isAncestorOf(QApplication::focusWidget()); },
        kWaitMs))
        << focusName().toStdString();
}

// Each dialog the console opens, once the window manager has made it active, closed: the
// focus comes back to its button.
TEST_F(UnderWindowManager, TheFocusComesBackToTheButtonThatOpenedADialog)
{
    setRoute12AndStepOn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return console().isActiveWindow(); }, kWaitMs))
        << "the console was never active: " << focusName().toStdString();
    for (const char* button : {"Command4", "Command8", "cmdTapeSet"}) {
        QPushButton* opener = control(QLatin1String(button));
        ASSERT_TRUE(opener->isEnabled()) << button;
        bool shown = false;
        whenModalActive([&shown](QWidget* modal) {
            shown = modal != nullptr;
            if (modal) closeModal(modal);
        });
        clickOn(opener);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown && !QApplication::activeModalWidget(); }, kWaitMs))
            << button << ": the dialog did not open and close";
        EXPECT_TRUE(focusedOn(opener)) << button << ": " << focusName().toStdString();
    }
}

// The company list, opened and walked with the keys after a dialog: Enter takes the company and
// nothing else (the route stays where it is).
TEST_F(UnderWindowManager, EnterInTheCompanyListAfterADialogOnlyPicksTheCompany)
{
    setRoute12AndStepOn();
    // Left on the screen, where the open drawer fits.
    console().move(QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(20, 300));
    QPushButton* drawer = control(QStringLiteral("Check4"));
    drawer->click();
    auto* companies = control<QComboBox>(QStringLiteral("Combo1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return companies->isVisible(); }, kWaitMs));
    if (companies->count() < 3) {
        const QSignalBlocker quiet(companies);
        while (companies->count() < 3)
            companies->addItem(QStringLiteral("会社 %1").arg(companies->count() + 1));
    }
    for (const char* dialogButton : {"Command4", "Command8"}) {
        bool shown = false;
        whenModalActive([&shown](QWidget* modal) {
            shown = modal != nullptr;
            if (modal) closeModal(modal);
        });
        clickOn(control(QLatin1String(dialogButton)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown && !QApplication::activeModalWidget(); }, kWaitMs))
            << dialogButton;
        const int before = companies->currentIndex();
        clickOn(companies);
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, kWaitMs))
            << dialogButton << ": the list did not open; " << focusName().toStdString() << " list at "
            << companies->mapToGlobal(QPoint()).x() << "," << companies->mapToGlobal(QPoint()).y()
            << " enabled " << companies->isEnabled() << " console " << console().geometry().x() << ","
            << console().geometry().y() << " " << console().width() << " wide, window "
            << console().windowHandle()->geometry().width();
        pressKey(before + 1 < companies->count() ? "Down" : "Up");
        pressKey("Return");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !QApplication::activePopupWidget() && companies->currentIndex() != before; },
            kWaitMs))
            << dialogButton << ": the list did not take the company";
        // A key sent after the Enter has been seen once it is here: the Enter's effects are in.
        KeySeen marker(Qt::Key_F12);
        pressKey("F12");
        EXPECT_TRUE(QTest::qWaitFor([&] { return marker.seen; }, kWaitMs)) << focusName().toStdString();
        EXPECT_EQ(app->route().rowIndex, 1) << dialogButton << ": Enter set the route again";
    }
}

// 路線エディタ… on the options' data page: the editor is over the dialog and modal, and its
// この系統で走る waits until the options dialog is closed, then sets the route.
TEST_F(UnderWindowManager, TheEditorFromTheOptionsRunsTheRouteOnlyOnceTheOptionsAreClosed)
{
    setRoute12AndStepOn();
    OptionsDialog& options = app->options();
    bool ranWhileOpen = true;
    bool editorOver = false;
    QString said;
    bool done = false;
    whenModalActive([&](QWidget* modal) {
        done = true;
        ASSERT_EQ(modal, &options);
        emit options.dataFoldersPage()->routeEditorRequested();
        RouteEditorWindow& editor = app->routeEditor();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor, kWaitMs));
        editorOver = editor.isModal() && editor.windowHandle()->transientParent() == options.windowHandle();
        auto* run = editor.findChild<QAction*>(QStringLiteral("runAction"));
        ASSERT_NE(run, nullptr);
        // The run answers with a word on why it waits.
        QTimer::singleShot(0, [&said] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                said = box->text();
                box->accept();
            }
        });
        run->trigger();
        ranWhileOpen = app->route().rowIndex != 1;
        editor.close();
        options.okButton()->click();
    });
    clickOn(control(QStringLiteral("Command4")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return done && !options.isVisible() && !QApplication::activeModalWidget(); }, kWaitMs));
    EXPECT_TRUE(editorOver);
    EXPECT_FALSE(ranWhileOpen);
    EXPECT_FALSE(said.isEmpty());
    // Once the dialog is closed the route is set (back to its first stop).
    EXPECT_TRUE(QTest::qWaitFor([&] { return app->route().rowIndex == 0; }, kWaitMs));
}

} // namespace
