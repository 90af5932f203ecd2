// The speech module: the one function the program looks up in it (see SpeechModule.h).
#include "speech/SpeechModule.h"

#include "speech/QtSpeechEngine.h"
#include "speech/SpeechDispatcherModules.h"

#include <QTextToSpeech>

// C linkage keeps the exported name unmangled, so that the lookup by kFactory finds it.
extern "C" Q_DECL_EXPORT bool fareboard_speech_system_engines(
    int interfaceVersion, SystemSpeechEngines* engines)
{
    // Checked before engines is touched, since a caller with another interface number may lay the
    // struct out differently.
    if (interfaceVersion != speechmodule::kInterface || !engines) return false;
    SystemSpeechEngines system;
    system.names = QTextToSpeech::availableEngines();
    system.names.removeAll(QStringLiteral("mock"));
    system.names.sort();
    system.platformEngine = QtSpeechEngine::defaultEngine();
    // Nothing is cached here: each question about speechd reads its files again.
    system.readsKanji = [](const QString& name) {
        return QtSpeechEngine::engineReadsKanji(
            name, name == QStringLiteral("speechd") && speechdmodules::hasKanjiReader());
    };
    // Uses the constructor that stores nothing, leaving the settings to the caller.
    system.make = [](const SpeechSettings& settings) -> std::unique_ptr<ISpeechEngine> {
        return std::make_unique<QtSpeechEngine>(settings);
    };
    *engines = std::move(system);
    return true;
}
