// What a key press costs when its sound file is large: plays a file on the Operation channel asynchronously,
// as the keypad does, a number of times, and prints how long each call held the caller and how long until the
// channel's sound was open. Run it under /usr/bin/time -v for the peak memory.
//   sound_keypress_probe FILE [PRESSES [background]]
// "background" decodes on the program's worker thread, as the program does; without it the
// sound is decoded before play returns.
//   sound_keypress_probe --write FILE SECONDS RATE flac|wav   (a stereo sound of silence)
#include "audio/AudioDecoder.h"
#include "audio/AudioSinkOutput.h"
#include "audio/BackgroundDecodeQueue.h"
#include "platform/Wait.h"
#include "sound/SoundChannels.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <sndfile.h>
#include <vector>

namespace {

int writeSilence(const char* path, int seconds, int rate, bool flac)
{
    SF_INFO info {};
    info.samplerate = rate;
    info.channels = 2;
    info.format = (flac ? SF_FORMAT_FLAC : SF_FORMAT_WAV) | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path, SFM_WRITE, &info);
    if (!file) return 1;
    const std::vector<short> block(std::size_t(rate) * 2, 0);
    for (int s = 0; s < seconds; ++s)
        sf_writef_short(file, block.data(), rate);
    sf_close(file);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 6 && QByteArray(argv[1]) == "--write")
        return writeSilence(
            argv[2], QByteArray(argv[3]).toInt(), QByteArray(argv[4]).toInt(), QByteArray(argv[5]) == "flac");
    if (argc < 2) {
        std::fprintf(stderr, "usage: sound_keypress_probe FILE [PRESSES [background]]\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    const QString file = QFile::decodeName(argv[1]);
    const int presses = argc > 2 ? QByteArray(argv[2]).toInt() : 3;
    AudioSinkOutput output(nullptr, false);
    FileSoundDecoder decoder;
    EventLoopWait wait;
    BackgroundDecodeQueue background;
    ImmediateDecodeQueue immediate;
    const bool inBackground = argc > 3 && QByteArray(argv[3]) == "background";
    SoundChannels sound(output, decoder, wait, QStringLiteral("probe"),
        inBackground ? static_cast<IDecodeQueue&>(background) : immediate);
    for (int i = 0; i < presses; ++i) {
        QElapsedTimer timer;
        timer.start();
        sound.play(file, SoundChannel::Operation, Playback::Asynchronous);
        const qint64 heldMs = timer.elapsed();
        // The sound is open once the channel has something left to play.
        while (output.remainingMs(QStringLiteral("probeS1")) == 0 && timer.elapsed() < 5000)
            wait.sleep(1);
        const qint64 openMs = timer.elapsed();
        std::printf("press %d: held the caller %lld ms, channel %s after %lld ms\n", i + 1,
            static_cast<long long>(heldMs),
            output.remainingMs(QStringLiteral("probeS1")) > 0 ? "playing" : "silent",
            static_cast<long long>(openMs));
    }
    return 0;
}
