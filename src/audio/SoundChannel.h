#pragma once
// The program's sound channels, each named by what it plays. A channel holds one sound at a
// time: a new sound on it ends the one before, sounds on different channels play together.

#include <QString>

enum class SoundChannel {
    Operation, // the keypad's keys, the route lists and route setting
    Stepping, // the stepping chime, and the flag's sound of an announcement going back
    Announcement, // the sound before an announcement going forward
    RecordedVoice, // an announcement's recorded voice
    BuiltInVoice, // what the built-in voice says
};

// The channel's name at the sound output: the program's base name followed by "S1" to "S4" for
// the sound player's channels; "VOICE" for the built-in voice, whose engine plays it itself.
inline QString outputAlias(SoundChannel channel, const QString& programName)
{
    switch (channel) {
    case SoundChannel::Operation:
        return programName + QStringLiteral("S1");
    case SoundChannel::Stepping:
        return programName + QStringLiteral("S2");
    case SoundChannel::Announcement:
        return programName + QStringLiteral("S3");
    case SoundChannel::RecordedVoice:
        return programName + QStringLiteral("S4");
    case SoundChannel::BuiltInVoice:
        return QStringLiteral("VOICE");
    }
    return {};
}
