#pragma once
// The playback the options ask for, as the sound player takes it.

#include "settings/OptionValues.h"
#include "sound/SoundPorts.h"

// A playback option group with no button selected (a short settings file) plays asynchronously.
inline Playback playbackOf(OptionValues::Playback option)
{
    return option == OptionValues::Playback::Synchronous ? Playback::Synchronous : Playback::Asynchronous;
}
