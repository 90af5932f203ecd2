#pragma once
// System speech engines for SpeechEngineChoice that are fakes: "flite" and "speechd", with the
// platform's engine and whether speech-dispatcher reads kanji as a test sets them.

#include "speech/SpeechEngineChoice.h"
#include "tests/support/SoundFakes.h"

#include <memory>
#include <vector>

struct FakeSystemEngines {
    // Each engine made, in order; owned by the choice and gone once it moves to another engine.
    std::vector<FakeSpeech*> made;
    bool speechdReadsKanji = false;

    SpeechEngineChoice::SystemEngines engines(const QString& platform = QStringLiteral("speechd"))
    {
        SpeechEngineChoice::SystemEngines system;
        system.names = {QStringLiteral("flite"), QStringLiteral("speechd")};
        system.platformEngine = platform;
        system.readsKanji = [this](const QString& name) {
            return name == QStringLiteral("speechd") ? speechdReadsKanji : name == QStringLiteral("sapi");
        };
        system.make = [this](const SpeechSettings& settings) -> std::unique_ptr<ISpeechEngine> {
            auto engine = std::make_unique<FakeSpeech>();
            engine->current = settings;
            engine->autoReady = false;
            engine->kanji = settings.engine == QStringLiteral("speechd") && speechdReadsKanji;
            made.push_back(engine.get());
            return engine;
        };
        return system;
    }
};
