/*
 * Forwards each call to an engine that open() makes through the given function, and answers with
 * fixed defaults until then. A create() made before open() is remembered with its callback, which
 * later goes either to the new engine or, if release() comes first, is answered with false. After
 * release() no engine is made or started.
 */
#include "speech/LaterSpeechEngine.h"

LaterSpeechEngine::LaterSpeechEngine(std::function<std::unique_ptr<ISpeechEngine>()> make)
    : m_make(std::move(make))
{
}

LaterSpeechEngine::~LaterSpeechEngine()
{
    release();
}

void LaterSpeechEngine::open()
{
    if (m_engine || m_released) return;
    m_engine = m_make();
    // Without an earlier create() the engine is made but not started; a create() after this goes
    // straight to it.
    if (m_createAsked) m_engine->create(std::move(m_ready));
}

void LaterSpeechEngine::create(std::function<void(bool ok)> ready)
{
    if (m_released) {
        if (ready) ready(false);
        return;
    }
    if (m_engine) return m_engine->create(std::move(ready));
    m_createAsked = true;
    m_ready = std::move(ready);
}

void LaterSpeechEngine::speak(const QString& text)
{
    if (m_engine) m_engine->speak(text);
}

void LaterSpeechEngine::stop()
{
    if (m_engine) m_engine->stop();
}

qint32 LaterSpeechEngine::status() const
{
    return m_engine ? m_engine->status() : kStatusReady;
}

bool LaterSpeechEngine::readsKanji() const
{
    return m_engine && m_engine->readsKanji();
}

SpeechFailure LaterSpeechEngine::failure() const
{
    return m_engine ? m_engine->failure() : SpeechFailure::None;
}

void LaterSpeechEngine::release()
{
    if (m_released) return;
    // Set before anything is called, so a callback that calls release() again, or the destructor
    // after an explicit release(), returns at once.
    m_released = true;
    if (m_engine) {
        // The engine is released but kept, so status() and the other queries still reach it.
        m_engine->release();
        return;
    }
    // Never made: a create() waiting for open() is told now, as a released engine's would be.
    if (m_createAsked) {
        m_createAsked = false;
        // The callback is moved into a local, which keeps it alive while it runs.
        if (auto ready = std::move(m_ready)) ready(false);
    }
}

QStringList LaterSpeechEngine::engineNames() const
{
    return m_engine ? m_engine->engineNames() : QStringList();
}

QStringList LaterSpeechEngine::voiceNames() const
{
    return m_engine ? m_engine->voiceNames() : QStringList();
}

SpeechSettings LaterSpeechEngine::settings() const
{
    return m_engine ? m_engine->settings() : SpeechSettings {};
}

void LaterSpeechEngine::setSettings(const SpeechSettings& settings)
{
    if (m_engine) m_engine->setSettings(settings);
}
