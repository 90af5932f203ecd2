#pragma once
// The bound on a confirmed close: once started, the process is ended a fixed time later unless
// it has ended by itself, whatever a part is still doing then (a speech engine or a sound output
// that does not let go, a library's teardown that waits for a server), but never before the
// settings are on disk. The close's own steps run as usual; when one of them has not come back
// by the deadline, the deadline writes the settings gathered at its start itself and ends the
// process.
//
// The count runs on a thread of its own, which outlives this object once started (the end may
// fall in the teardown after it), so what it is given must not point at parts of the program.

#include <chrono>
#include <functional>
#include <memory>

class CloseDeadline {
public:
    // Writes the settings gathered at the start; false when the write failed.
    using Save = std::function<bool()>;
    // Ends the process at once (the program: std::_Exit after flushing the standard streams).
    using End = std::function<void()>;

    CloseDeadline(std::chrono::milliseconds budget, End end);
    ~CloseDeadline();
    CloseDeadline(const CloseDeadline&) = delete;
    CloseDeadline& operator=(const CloseDeadline&) = delete;

    // Starts the count; fallback is what the deadline writes when the close has not begun its
    // own write by then. A second start does nothing.
    void start(Save fallback);
    bool started() const;
    // The close's own write is about to begin: true when it may go ahead (the deadline then
    // waits for finishSave before it ends the process, however long a failure message is
    // shown); false when the deadline has written the settings already.
    bool beginSave();
    void finishSave();

    // The process-ending action of the program: flushes stdout and stderr, then std::_Exit(0).
    static void endProcessNow(int status = 0);

private:
    struct State;
    std::chrono::milliseconds m_budget;
    End m_end;
    std::shared_ptr<State> m_state;
};
