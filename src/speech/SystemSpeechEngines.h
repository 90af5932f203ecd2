#pragma once
// The system's speech engines as the choice of engine sees them: their names, the platform's
// own, which of them read kanji, and how one is made. The real ones come from the speech module
// (SpeechModule.h); tests give fakes.

#include "speech/SpeechEngine.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

struct SystemSpeechEngines {
    QStringList names; // Qt TextToSpeech engine names, sorted, without "mock"
    QString platformEngine; // the platform's own engine; empty: none
    std::function<bool(const QString& name)> readsKanji;
    std::function<std::unique_ptr<ISpeechEngine>(const SpeechSettings& settings)> make;
};
