/*
 * Turns a channel into its name at the output: Stepping with the program name "Fare" gives
 * "FareS2", while BuiltInVoice ignores the program name.
 */
#include "audio/SoundChannel.h"

QString outputAlias(SoundChannel channel, const QString& programName)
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
    // Reached only by a value outside the enumerators.
    return {};
}
