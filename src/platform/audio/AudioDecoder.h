#pragma once
// Turns sound files into PCM: wave files (and whatever else libsndfile reads) directly, standard
// MIDI files rendered offline by FluidSynth with a General MIDI sound font.

#include "AudioOutput.h"

#include <QString>
#include <memory>
#include <optional>

enum class SoundType { Wave, Midi };

class ISoundDecoder {
public:
    virtual ~ISoundDecoder() = default;
    // nullopt when the file cannot be read as that type (damaged, empty, another format).
    virtual std::optional<Pcm> decode(const QString& path, SoundType type) = 0;
};

// Longest sound we decode or render; anything beyond is cut off, so a damaged or hostile file
// cannot take unbounded memory (3 minutes of 44.1 kHz stereo float is about 64 MB).
constexpr int kMaxSoundSeconds = 180;

// The first General MIDI sound font found in the usual places (default-GM.sf2 first), or an
// empty text.
QString findSoundFont();

// Wave file to PCM (at most two channels are kept). nullopt when libsndfile cannot read it or
// it holds no samples.
std::optional<Pcm> decodeWave(const QString& path);

// Reads wave files with libsndfile and renders MIDI files with FluidSynth. The sound font is
// loaded once, at the first MIDI file.
class FileSoundDecoder final : public ISoundDecoder {
public:
    explicit FileSoundDecoder(QString soundFont = findSoundFont(), int midiSampleRate = 44100);
    ~FileSoundDecoder() override;
    FileSoundDecoder(const FileSoundDecoder&) = delete;
    FileSoundDecoder& operator=(const FileSoundDecoder&) = delete;

    std::optional<Pcm> decode(const QString& path, SoundType type) override;
    // MIDI file (standard MIDI file, or one wrapped in RIFF "RMID") to PCM, its loudest sample
    // at half scale as a wave chime's; nullopt when it is neither or no sound font is available.
    std::optional<Pcm> renderMidi(const QString& path);

private:
    struct Synth;
    QString m_soundFont;
    int m_rate;
    std::unique_ptr<Synth> m_synth;
};
