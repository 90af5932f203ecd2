#pragma once
// The speech module's name and its one function, shared by the program
// (SpeechEngineChoice::systemEngines) and the module (SpeechModule.cpp). The module holds the
// system's engines over Qt TextToSpeech (QtSpeechEngine), so that neither Qt TextToSpeech nor
// its plug-ins are loaded before the program first lists the system's engines.

#include "speech/SystemSpeechEngines.h"

namespace speechmodule {
// The module and its one function: bool fareboard_speech_system_engines(int interface,
// SystemSpeechEngines* engines), which fills engines and gives true, or gives false for another
// interface version. What it fills in (the engines it makes, its functions) needs the module,
// which stays loaded for the process's life.
inline constexpr char kModule[] = "fareboard-speech";
inline constexpr char kFactory[] = "fareboard_speech_system_engines";
inline constexpr int kInterface = 1;
using SystemEngines = bool (*)(int, SystemSpeechEngines*);
} // namespace speechmodule
