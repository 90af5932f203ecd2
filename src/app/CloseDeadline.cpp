#include "app/CloseDeadline.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

struct CloseDeadline::State {
    enum class Phase { Idle, Counting, CloseSaving, FallbackSaving, Saved };
    std::mutex mutex;
    std::condition_variable changed;
    Phase phase = State::Phase::Idle;
};

CloseDeadline::CloseDeadline(std::chrono::milliseconds budget, End end)
    : m_budget(budget)
    , m_end(std::move(end))
    , m_state(std::make_shared<State>())
{
}

// The count, once started, is not called off: the end it guards may come in the teardown after
// this object.
CloseDeadline::~CloseDeadline() = default;

void CloseDeadline::start(Save fallback)
{
    {
        const std::lock_guard lock(m_state->mutex);
        if (m_state->phase != State::Phase::Idle) return;
        m_state->phase = State::Phase::Counting;
    }
    const auto deadline = std::chrono::steady_clock::now() + m_budget;
    std::thread([state = m_state, deadline, end = m_end, fallback = std::move(fallback)] {
        std::unique_lock lock(state->mutex);
        // An orderly close ends the process well before this; the count only ends what is left.
        state->changed.wait_until(lock, deadline, [] { return false; });
        if (state->phase == State::Phase::Counting) {
            // A step of the close has not come back: the settings are written from here.
            state->phase = State::Phase::FallbackSaving;
            lock.unlock();
            const bool written = fallback && fallback();
            lock.lock();
            // A failed write leaves the close to write them itself, with its message.
            state->phase = written ? State::Phase::Saved : State::Phase::Counting;
            state->changed.notify_all();
        }
        state->changed.wait(lock, [&] { return state->phase == State::Phase::Saved; });
        lock.unlock();
        if (end) end();
    }).detach();
}

bool CloseDeadline::started() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->phase != State::Phase::Idle;
}

bool CloseDeadline::beginSave()
{
    std::unique_lock lock(m_state->mutex);
    m_state->changed.wait(lock, [this] { return m_state->phase != State::Phase::FallbackSaving; });
    if (m_state->phase == State::Phase::Saved) return false;
    if (m_state->phase == State::Phase::Counting) m_state->phase = State::Phase::CloseSaving;
    return true;
}

void CloseDeadline::finishSave()
{
    const std::lock_guard lock(m_state->mutex);
    if (m_state->phase != State::Phase::CloseSaving) return;
    m_state->phase = State::Phase::Saved;
    m_state->changed.notify_all();
}

void CloseDeadline::endProcessNow(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}
