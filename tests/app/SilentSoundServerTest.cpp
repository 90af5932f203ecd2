// The program with a sound server that accepts connections and never answers (a Unix socket of
// the test's, named by PULSE_SERVER): both windows are painted and the announcement frame says
// that no sound comes, while the server still holds back its answer. The server lets go of its
// connections (which ends Qt Multimedia's wait) only when the test says so, or after kHoldMs,
// so a program that waits for it still ends the test in bounded time, failing it.
#include "app/FareboardApp.h"
#include "board/DisplayBoardWindow.h"
#include "console/ConsoleWindow.h"
#include "sound/SpeechAdvice.h"

#include <QEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr auto kHoldMs = std::chrono::milliseconds(12000);

// Accepts on a Unix socket and answers nothing until released (or kHoldMs has passed).
class SilentServer {
public:
    explicit SilentServer(const QString& path)
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        const QByteArray p = path.toLocal8Bit();
        std::memcpy(addr.sun_path, p.constData(), std::min<std::size_t>(p.size(), sizeof addr.sun_path - 1));
        m_ok = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0
            && ::listen(m_fd, 16) == 0;
        if (m_ok) m_acceptor = std::thread([this] { acceptAll(); });
        m_holder = std::thread([this] {
            std::unique_lock lock(m_mutex);
            m_cv.wait_for(lock, kHoldMs, [this] { return m_released; });
            m_answered = true; // the connections close: Qt Multimedia's wait ends
            for (int c : m_connections)
                ::close(c);
            m_connections.clear();
            ::shutdown(m_fd, SHUT_RDWR);
        });
    }
    ~SilentServer()
    {
        release();
        m_holder.join();
        if (m_acceptor.joinable()) m_acceptor.join();
        ::close(m_fd);
    }
    bool ok() const { return m_ok; }
    void release()
    {
        const std::lock_guard lock(m_mutex);
        m_released = true;
        m_cv.notify_all();
    }
    // True once the server has let go of its connections: its only "answer".
    bool answered()
    {
        const std::lock_guard lock(m_mutex);
        return m_answered;
    }
    int connections() const { return m_accepted; }

private:
    void acceptAll()
    {
        for (;;) {
            const int c = ::accept(m_fd, nullptr, nullptr);
            if (c < 0) return;
            ++m_accepted;
            const std::lock_guard lock(m_mutex);
            if (m_answered)
                ::close(c);
            else
                m_connections.push_back(c);
        }
    }
    int m_fd = -1;
    bool m_ok = false;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_released = false;
    bool m_answered = false;
    std::atomic<int> m_accepted {0};
    std::vector<int> m_connections;
    std::thread m_acceptor;
    std::thread m_holder;
};

class PaintSpy final : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) painted = true;
        return QObject::eventFilter(o, e);
    }
};

TEST(SilentSoundServer, WindowsArePaintedAndTheFrameSaysWhyBeforeTheServerAnswers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString socketPath = dir.filePath(QStringLiteral("pulse"));
    SilentServer server(socketPath);
    ASSERT_TRUE(server.ok());
    // Read by Qt Multimedia's PulseAudio backend at its first use, which comes after this.
    ::setenv("PULSE_SERVER", (QStringLiteral("unix:") + socketPath).toLocal8Bit().constData(), 1);

    AppConfig config;
    config.settingsPath = dir.filePath(QStringLiteral("fareboard.in4"));
    config.speech = false;
    config.endProgram = [] {};
    auto app = std::make_unique<FareboardApp>(config);
    PaintSpy boardSpy, consoleSpy;
    app->displayWindow().installEventFilter(&boardSpy);
    app->console().installEventFilter(&consoleSpy);
    app->start();
    QTRY_VERIFY_WITH_TIMEOUT(boardSpy.painted && consoleSpy.painted, 20000);
    EXPECT_FALSE(server.answered()) << "the windows were painted only after the sound server let go";

    // The device query's bound passes while the server is still silent: the frame says why.
    auto* frame = app->console().findChild<QWidget*>(QStringLiteral("grpQ_Tape"));
    ASSERT_NE(frame, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(frame->toolTip().contains(speechadvice::noSoundDevice()), 20000);
    EXPECT_FALSE(server.answered()) << "the frame said why only after the sound server let go";
    EXPECT_GE(server.connections(), 1) << "the program never asked the sound server";

    server.release();
    app.reset();
    ::unsetenv("PULSE_SERVER");
}

} // namespace
