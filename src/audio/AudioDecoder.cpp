#include "audio/AudioDecoder.h"

#include "platform/PluginLoad.h"
#include "platform/RegularFile.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtEndian>

#include <fluidsynth.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace {

constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;

// FluidSynth's functions, resolved in libfluidsynth.so.3 at the first MIDI render (so the library
// and the many it pulls in are not loaded at start-up). fluidsynth.h gives their types only.
#define FB_FLUID_FUNCTIONS(F)                                                                                \
    F(fluid_set_log_function)                                                                                \
    F(new_fluid_settings)                                                                                    \
    F(delete_fluid_settings)                                                                                 \
    F(fluid_settings_setnum)                                                                                 \
    F(fluid_settings_setstr)                                                                                 \
    F(fluid_settings_setint)                                                                                 \
    F(new_fluid_synth)                                                                                       \
    F(delete_fluid_synth)                                                                                    \
    F(fluid_synth_sfload)                                                                                    \
    F(fluid_synth_system_reset)                                                                              \
    F(fluid_synth_write_float)                                                                               \
    F(fluid_synth_get_active_voice_count)                                                                    \
    F(fluid_synth_all_sounds_off)                                                                            \
    F(new_fluid_player)                                                                                      \
    F(delete_fluid_player)                                                                                   \
    F(fluid_player_add_mem)                                                                                  \
    F(fluid_player_play)                                                                                     \
    F(fluid_player_stop)                                                                                     \
    F(fluid_player_get_status)                                                                               \
    F(fluid_player_get_total_ticks)                                                                          \
    F(fluid_player_get_current_tick)

struct FluidSynthApi {
    FB_FLUID_FUNCTIONS(FB_SYSTEM_FUNCTION)
    bool loaded = false;
};

// The functions once loaded (loaded is false when the library or one of them is missing: no
// MIDI is rendered then, as without a sound font). FluidSynth's log is silenced.
const FluidSynthApi& fluidSynth()
{
    static FluidSynthApi api;
    static std::once_flag once;
    std::call_once(once, [] {
        const pluginload::SystemLibrary library {QStringLiteral("fluidsynth"), QStringLiteral("3")};
        QString why;
        FB_FLUID_FUNCTIONS(FB_SYSTEM_RESOLVE)
        if (!why.isEmpty()) return;
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
            api.fluid_set_log_function(level, nullptr, nullptr);
        api.loaded = true;
    });
    return api;
}

// libsndfile's functions, resolved in libsndfile.so.1 at the first wave file decoded (so the
// library and the codecs it pulls in — FLAC, Vorbis, Opus, MPEG — are not loaded at start-up).
// sndfile.h gives their types only.
#define FB_SNDFILE_FUNCTIONS(F) F(sf_open) F(sf_open_fd) F(sf_readf_float) F(sf_close)

struct SndfileApi {
    FB_SNDFILE_FUNCTIONS(FB_SYSTEM_FUNCTION)
    bool loaded = false;
};

// The functions once loaded; without the library (or one of them) no wave file is decoded, which
// is said once on standard error.
const SndfileApi& sndfile(const pluginload::SystemLibrary& library)
{
    static std::mutex mutex;
    static std::map<QString, SndfileApi> tried;
    const std::lock_guard lock(mutex);
    const QString key = library.name + QLatin1Char('/') + library.version;
    auto found = tried.find(key);
    if (found != tried.end()) return found->second;
    SndfileApi& api = tried[key];
    QString why;
    FB_SNDFILE_FUNCTIONS(FB_SYSTEM_RESOLVE)
    api.loaded = why.isEmpty();
    if (!api.loaded) qWarning().noquote() << QStringLiteral("音声ファイルを読めません: %1").arg(why);
    return api;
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

std::optional<Pcm> decodeWave(const QString& path, const pluginload::SystemLibrary& library)
{
    // Opened only as a regular file and without waiting (a pipe at the path must not hang the
    // caller); libsndfile reads from that descriptor, which the QFile keeps and closes.
    QFile source(path);
    if (regularfile::openForReading(source).outcome != regularfile::Opened::Yes) return std::nullopt;
    const SndfileApi& sf = sndfile(library);
    if (!sf.loaded) return std::nullopt;
    SF_INFO info {};
    SNDFILE* file = source.handle() >= 0 ? sf.sf_open_fd(source.handle(), SFM_READ, &info, SF_FALSE)
                                         : sf.sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file) return std::nullopt;
    // A wave file is a RIFF WAVE file (WAVE_FORMAT_EXTENSIBLE included), whatever else
    // libsndfile could read under that name.
    const int container = info.format & SF_FORMAT_TYPEMASK;
    const bool wave = container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX;
    if (!wave || info.channels < 1 || info.samplerate < kMinRate || info.samplerate > kMaxRate) {
        sf.sf_close(file);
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
        const sf_count_t got = sf.sf_readf_float(file, chunk.data(), kChunk);
        if (got <= 0) break;
        for (sf_count_t f = 0; f < got && frames < maxFrames; ++f, ++frames) {
            for (int c = 0; c < pcm.channels; ++c)
                pcm.samples.push_back(chunk[std::size_t(f * info.channels + c)]);
        }
    }
    sf.sf_close(file);
    if (pcm.samples.empty()) return std::nullopt;
    return pcm;
}

struct FileSoundDecoder::Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    bool fontLoaded = false;
    ~Synth()
    {
        if (synth) fluidSynth().delete_fluid_synth(synth);
        if (settings) fluidSynth().delete_fluid_settings(settings);
    }
};

FileSoundDecoder::FileSoundDecoder(
    QString soundFont, int midiSampleRate, pluginload::SystemLibrary waveLibrary)
    : m_soundFont(std::move(soundFont))
    , m_rate(midiSampleRate)
    , m_waveLibrary(std::move(waveLibrary))
{
}

FileSoundDecoder::~FileSoundDecoder() = default;

std::optional<Pcm> FileSoundDecoder::decode(const QString& path, SoundType type)
{
    return type == SoundType::Wave ? decodeWave(path, m_waveLibrary) : renderMidi(path);
}

std::optional<Pcm> FileSoundDecoder::renderMidi(const QString& path)
{
    if (m_soundFont.isEmpty()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxMidiBytes) return std::nullopt;
    const QByteArray song = midiBody(file.readAll());
    if (song.isEmpty()) return std::nullopt;
    const FluidSynthApi& fs = fluidSynth();
    if (!fs.loaded) return std::nullopt;
    if (!m_synth) {
        auto s = std::make_unique<Synth>();
        s->settings = fs.new_fluid_settings();
        if (!s->settings) return std::nullopt;
        fs.fluid_settings_setnum(s->settings, "synth.sample-rate", m_rate);
        // The player advances with the samples we render, not with the wall clock.
        fs.fluid_settings_setstr(s->settings, "player.timing-source", "sample");
        fs.fluid_settings_setint(s->settings, "synth.lock-memory", 0);
        s->synth = fs.new_fluid_synth(s->settings);
        if (!s->synth) return std::nullopt;
        s->fontLoaded
            = fs.fluid_synth_sfload(s->synth, QFile::encodeName(m_soundFont).constData(), 1) != FLUID_FAILED;
        m_synth = std::move(s);
    }
    if (!m_synth->fontLoaded) return std::nullopt;

    fluid_synth_t* synth = m_synth->synth;
    fs.fluid_synth_system_reset(synth);
    fluid_player_t* player = fs.new_fluid_player(synth);
    if (!player) return std::nullopt;
    if (fs.fluid_player_add_mem(player, song.constData(), std::size_t(song.size())) != FLUID_OK
        || fs.fluid_player_play(player) != FLUID_OK) {
        fs.delete_fluid_player(player);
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
        if (fs.fluid_synth_write_float(synth, kBlock, left, 0, 1, right, 0, 1) != FLUID_OK) break;
        for (int i = 0; i < kBlock; ++i) {
            pcm.samples.push_back(left[i]);
            pcm.samples.push_back(right[i]);
        }
        frames += kBlock;
        const int status = fs.fluid_player_get_status(player);
        const int total = fs.fluid_player_get_total_ticks(player);
        const bool songOver = status != FLUID_PLAYER_PLAYING
            || (total > 0 && fs.fluid_player_get_current_tick(player) >= total);
        if (songOver && fs.fluid_synth_get_active_voice_count(synth) == 0) break;
    }
    fs.fluid_player_stop(player);
    fs.delete_fluid_player(player);
    fs.fluid_synth_all_sounds_off(synth, -1);
    if (frames == 0) return std::nullopt;
    levelMidi(pcm);
    return pcm;
}
