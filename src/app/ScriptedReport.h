#pragma once
// How a scripted run (a route, a ride or a recording asked for on the command line) reports:
// nobody is at hand to answer a message box, so each message the program would show is written
// to standard error as "fareboard: <text>" instead, and a run that met one ends with a non-zero
// exit status.

#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class ScriptedReport {
public:
    // The exit status of a scripted run that met a message.
    static constexpr int kFailedExitCode = 1;

    // write: takes each finished line (default: standard error).
    explicit ScriptedReport(std::function<void(const QString& line)> write = {});

    // A message the program would have shown in a box: one line, its line breaks kept as
    // indented lines below it; the run has failed.
    void fail(const QString& text);
    bool failed() const { return *m_failed; }
    // Whether the run has failed, for what may outlive the report: the close's deadline ends the
    // process from a thread of its own, which can fire after main() has returned.
    std::shared_ptr<const std::atomic<bool>> failedFlag() const { return m_failed; }
    // fail() in the form AppConfig::messages takes (the box's title is not written).
    std::function<void(const QString& title, const QString& text)> messages();
    // The process's exit status after the event loop ended with loopExit.
    int exitCode(int loopExit) const { return exitCode(loopExit, *m_failed); }
    static int exitCode(int loopExit, bool failed)
    {
        return loopExit == 0 && failed ? kFailedExitCode : loopExit;
    }

private:
    std::function<void(const QString& line)> m_write;
    std::shared_ptr<std::atomic<bool>> m_failed = std::make_shared<std::atomic<bool>>(false);
};
