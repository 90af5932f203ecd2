#pragma once
// The audio module's name and its one function, shared by the program (ModuleAudioOutput) and
// the module (AudioModule.cpp).

#include "audio/AudioOutput.h"

namespace audiomodule {
// The module and its one function: IAudioOutput* fareboard_audio_new_output(int interface,
// void (*known)(void* context, bool hasDevice), void* context), which gives nullptr for another
// interface version; known is called on the output's thread each time it emits deviceKnown.
inline constexpr char kModule[] = "fareboard-audio";
inline constexpr char kFactory[] = "fareboard_audio_new_output";
inline constexpr int kInterface = 1;
using NewOutput = IAudioOutput* (*)(int, void (*)(void*, bool), void*);
} // namespace audiomodule
