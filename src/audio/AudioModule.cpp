// The audio module: the one function the program looks up in it (see ModuleAudioOutput.h).
#include "audio/AudioModule.h"
#include "audio/AudioSinkOutput.h"

extern "C" Q_DECL_EXPORT IAudioOutput* fareboard_audio_new_output(
    int interfaceVersion, void (*known)(void* context, bool hasDevice), void* context)
{
    if (interfaceVersion != audiomodule::kInterface) return nullptr;
    auto* output = new AudioSinkOutput();
    if (known)
        QObject::connect(output, &AudioSinkOutput::deviceKnown, output,
            [known, context](bool hasDevice) { known(context, hasDevice); });
    return output;
}
