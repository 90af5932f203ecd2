#include "audio/AudioDecoder.h"

#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtEndian>

#include <fluidsynth.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;

void silenceFluidSynthLog()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
            fluid_set_log_function(level, nullptr, nullptr);
    });
}

// Largest MIDI file we read; songs are a few kilobytes.
constexpr qint64 kMaxMidiBytes = qint64 {16} * 1024 * 1024;

// The standard MIDI file in bytes: the file itself, or the "data" chunk of a RIFF MIDI file
// (RMID), which Windows also plays as a MIDI file. Empty when it is neither.
QByteArray midiBody(const QByteArray& bytes)
{
    if (bytes.startsWith("MThd")) return bytes;
    if (bytes.size() < 20 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "RMID") return {};
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        if (size > quint32(bytes.size() - at - 8)) return {};
        if (id == "data") {
            const QByteArray body = bytes.mid(at + 8, qsizetype(size));
            return body.startsWith("MThd") ? body : QByteArray();
        }
        at += 8 + qsizetype(size) + (size & 1);
    }
    return {};
}

// FluidSynth renders a General MIDI song far below a wave sound's level (its gain leaves room
// for many voices): a one-note piano chime peaks near -30 dBFS where the wave chimes peak near
// -8 dBFS. The whole song is at hand, so it is scaled to the level of a wave chime at once,
// without clipping; near-silence is not raised into noise.
constexpr float kMidiPeak = 0.5f;
constexpr float kMaxMidiBoost = 20.0f;

void levelMidi(Pcm& pcm)
{
    float peak = 0.0f;
    for (float s : pcm.samples)
        peak = std::max(peak, std::abs(s));
    if (peak <= 0.0f) return;
    const float gain = std::min(kMidiPeak / peak, kMaxMidiBoost);
    for (float& s : pcm.samples)
        s *= gain;
}

} // namespace

QString findSoundFont()
{
    const QStringList candidates {
        QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2"),
        QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2"),
        QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2"),
        QStringLiteral("/usr/share/sounds/sf2/FluidR3_GS.sf2"),
        QStringLiteral("/usr/share/soundfonts/default.sf2"),
        QStringLiteral("/usr/share/soundfonts/FluidR3_GM.sf2"),
        QStringLiteral("/usr/local/share/soundfonts/default.sf2"),
        QStringLiteral("/opt/homebrew/share/soundfonts/default.sf2"),
    };
    for (const QString& path : candidates) {
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

std::optional<Pcm> decodeWave(const QString& path)
{
    // Opened only as a regular file and without waiting (a pipe at the path must not hang the
    // caller); libsndfile reads from that descriptor, which the QFile keeps and closes.
    QFile source(path);
    if (regularfile::openForReading(source).outcome != regularfile::Opened::Yes) return std::nullopt;
    SF_INFO info {};
    SNDFILE* file = source.handle() >= 0 ? sf_open_fd(source.handle(), SFM_READ, &info, SF_FALSE)
                                         : sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file) return std::nullopt;
    // A wave file is a RIFF WAVE file (WAVE_FORMAT_EXTENSIBLE included), whatever else
    // libsndfile could read under that name.
    const int container = info.format & SF_FORMAT_TYPEMASK;
    const bool wave = container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX;
    if (!wave || info.channels < 1 || info.samplerate < kMinRate || info.samplerate > kMaxRate) {
        sf_close(file);
        return std::nullopt;
    }
    Pcm pcm;
    pcm.sampleRate = info.samplerate;
    pcm.channels = qMin(info.channels, 2);
    const qint64 maxFrames = kMaxSoundFrames;
    // Room for the frames the header announces, within the budget, so the samples are not
    // copied as they grow.
    if (info.frames > 0)
        pcm.samples.reserve(std::size_t(qMin<qint64>(info.frames, maxFrames)) * std::size_t(pcm.channels));
    constexpr sf_count_t kChunk = 4096;
    std::vector<float> chunk(std::size_t(kChunk) * std::size_t(info.channels));
    qint64 frames = 0;
    while (frames < maxFrames) {
        const sf_count_t got = sf_readf_float(file, chunk.data(), kChunk);
        if (got <= 0) break;
        for (sf_count_t f = 0; f < got && frames < maxFrames; ++f, ++frames) {
            for (int c = 0; c < pcm.channels; ++c)
                pcm.samples.push_back(chunk[std::size_t(f * info.channels + c)]);
        }
    }
    sf_close(file);
    if (pcm.samples.empty()) return std::nullopt;
    return pcm;
}

struct FileSoundDecoder::Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    bool fontLoaded = false;
    ~Synth()
    {
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
};

FileSoundDecoder::FileSoundDecoder(QString soundFont, int midiSampleRate)
    : m_soundFont(std::move(soundFont))
    , m_rate(midiSampleRate)
{
}

FileSoundDecoder::~FileSoundDecoder() = default;

std::optional<Pcm> FileSoundDecoder::decode(const QString& path, SoundType type)
{
    return type == SoundType::Wave ? decodeWave(path) : renderMidi(path);
}

std::optional<Pcm> FileSoundDecoder::renderMidi(const QString& path)
{
    if (m_soundFont.isEmpty()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxMidiBytes) return std::nullopt;
    const QByteArray song = midiBody(file.readAll());
    if (song.isEmpty()) return std::nullopt;
    silenceFluidSynthLog();
    if (!m_synth) {
        auto s = std::make_unique<Synth>();
        s->settings = new_fluid_settings();
        if (!s->settings) return std::nullopt;
        fluid_settings_setnum(s->settings, "synth.sample-rate", m_rate);
        // The player advances with the samples we render, not with the wall clock.
        fluid_settings_setstr(s->settings, "player.timing-source", "sample");
        fluid_settings_setint(s->settings, "synth.lock-memory", 0);
        s->synth = new_fluid_synth(s->settings);
        if (!s->synth) return std::nullopt;
        s->fontLoaded
            = fluid_synth_sfload(s->synth, QFile::encodeName(m_soundFont).constData(), 1) != FLUID_FAILED;
        m_synth = std::move(s);
    }
    if (!m_synth->fontLoaded) return std::nullopt;

    fluid_synth_t* synth = m_synth->synth;
    fluid_synth_system_reset(synth);
    fluid_player_t* player = new_fluid_player(synth);
    if (!player) return std::nullopt;
    if (fluid_player_add_mem(player, song.constData(), std::size_t(song.size())) != FLUID_OK
        || fluid_player_play(player) != FLUID_OK) {
        delete_fluid_player(player);
        return std::nullopt;
    }

    Pcm pcm;
    pcm.sampleRate = m_rate;
    pcm.channels = 2;
    constexpr int kBlock = 512;
    float left[kBlock];
    float right[kBlock];
    const qint64 maxFrames = kMaxSoundFrames;
    qint64 frames = 0;
    // The player keeps saying "playing" for a while after the last event: the song has ended
    // when its tick has passed the last one and no voice sounds any more.
    while (frames < maxFrames) {
        if (fluid_synth_write_float(synth, kBlock, left, 0, 1, right, 0, 1) != FLUID_OK) break;
        for (int i = 0; i < kBlock; ++i) {
            pcm.samples.push_back(left[i]);
            pcm.samples.push_back(right[i]);
        }
        frames += kBlock;
        const int status = fluid_player_get_status(player);
        const int total = fluid_player_get_total_ticks(player);
        const bool songOver
            = status != FLUID_PLAYER_PLAYING || (total > 0 && fluid_player_get_current_tick(player) >= total);
        if (songOver && fluid_synth_get_active_voice_count(synth) == 0) break;
    }
    fluid_player_stop(player);
    delete_fluid_player(player);
    fluid_synth_all_sounds_off(synth, -1);
    if (frames == 0) return std::nullopt;
    levelMidi(pcm);
    return pcm;
}
