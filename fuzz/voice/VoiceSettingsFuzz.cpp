// The voice settings file reader on arbitrary bytes: no crash, no hang, memory bounded by the
// input, every value in its range, and a voice for the built-in voice that fits every fixed
// buffer libespeak-ng 1.51 copies a voice name into. That last check is written out here from
// the library's buffers, not taken from the reader's own rule, so a rule that lets too much
// through is caught.
#include "speech/EspeakEngine.h"
#include "speech/VoiceSettingsFile.h"

#include <cstdint>
#include <cstdlib>

namespace {

// libespeak-ng's buffers: the whole name into 60 bytes, the voice before "+" into 40, the
// variant after it into 40 behind "!v/"; each with its terminating zero. The voice is also a
// path below the library's data folder: it must not climb out of it.
bool fitsTheLibrary(const QString& voice)
{
    const QByteArray bytes = voice.toUtf8();
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u == 0 || u >= 0x80 || u < 0x20 || c == '.') return false;
    }
    if (bytes.startsWith('/')) return false;
    const qsizetype plus = bytes.indexOf('+');
    const qsizetype language = plus < 0 ? bytes.size() : plus;
    const qsizetype variant = plus < 0 ? 0 : bytes.size() - plus - 1;
    return bytes.size() + 1 <= 60 && language + 1 <= 40 && 3 + variant + 1 <= 40;
}

bool inRange(double v, double low, double high)
{
    return v >= low && v <= high;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList notes;
    const VoiceSettings settings = voicesettings::parse(bytes, QStringLiteral("fuzz.voice.json"), &notes);
    const QString builtIn = QString::fromUtf16(EspeakEngine::kName);
    if (settings.engine.size() > voicesettings::kMaxNameChars) std::abort();
    for (const auto& [name, s] : settings.byEngine) {
        if (name != s.engine || name.isEmpty() || name.size() > voicesettings::kMaxNameChars) std::abort();
        if (s.voice.size() > voicesettings::kMaxNameChars) std::abort();
        if (name == builtIn && !s.voice.isEmpty() && !fitsTheLibrary(s.voice)) std::abort();
        if (!inRange(s.rate, -1, 1) || !inRange(s.pitch, -1, 1) || !inRange(s.volume, 0, 1)) std::abort();
    }
    if (qsizetype(settings.byEngine.size()) > qsizetype(size)) std::abort();
    return 0;
}
