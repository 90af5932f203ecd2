/*
 * Keeps one voice per started sound, its start and stop held as output frames counted from the
 * origin given to begin(). Start and stop notices only edit that list; mix() adds up the voices
 * over the frames asked for, then drops those that ended by the end of that range. A dropped voice
 * cannot be mixed again, so ranges must go forward.
 */
#include "recording/SoundMixer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr qint64 kNever = std::numeric_limits<qint64>::max();
}

SoundMixer::SoundMixer(int sampleRate)
    : m_rate(sampleRate)
{
}

void SoundMixer::begin(qint64 originUs)
{
    m_originUs = originUs;
    m_voices.clear();
}

qint64 SoundMixer::sampleAt(qint64 atUs) const
{
    // Rounded to the nearest sample; integer arithmetic keeps long recordings exact.
    const qint64 us = atUs - m_originUs;
    const qint64 scaled = us * m_rate;
    // Division truncates toward zero, so negative times are mirrored to round alike: at 48 kHz, 11
    // us gives 528000 and frame 1, -11 us gives frame -1.
    return scaled >= 0 ? (scaled + 500000) / 1000000 : -((-scaled + 500000) / 1000000);
}

void SoundMixer::soundStarted(const QString& alias, std::shared_ptr<const Pcm> pcm, qint64 atUs)
{
    // Ends the alias's earlier voice, so at most one per alias is open. This comes before the
    // check below, so even an unusable sound ends the old one.
    soundStopped(alias, atUs);
    if (!pcm || pcm->sampleRate <= 0 || pcm->channels <= 0 || pcm->frames() == 0) return;
    m_voices.push_back(Voice {alias, std::move(pcm), sampleAt(atUs), kNever});
}

void SoundMixer::soundStopped(const QString& alias, qint64 atUs)
{
    const qint64 at = sampleAt(atUs);
    for (Voice& voice : m_voices)
        if (voice.alias == alias && voice.stop == kNever) voice.stop = std::max(voice.start, at);
}

// The length is rounded up: 100 frames at 44.1 kHz last 108.8 frames at 48 kHz, so 109.
qint64 SoundMixer::endOf(const Voice& voice) const
{
    // The last output frame that still reads the sound, plus one.
    const qint64 length = (voice.pcm->frames() * m_rate + voice.pcm->sampleRate - 1) / voice.pcm->sampleRate;
    return std::min(voice.stop, voice.start + length);
}

std::vector<float> SoundMixer::mix(qint64 fromFrame, int frames)
{
    std::vector<float> out(std::size_t(std::max(0, frames)) * 2, 0.0F);
    const qint64 toFrame = fromFrame + frames;
    for (const Voice& voice : m_voices) {
        const Pcm& pcm = *voice.pcm;
        const qint64 first = std::max(fromFrame, voice.start);
        const qint64 last = std::min(toFrame, endOf(voice));
        const qint64 srcFrames = pcm.frames();
        const double step = double(pcm.sampleRate) / m_rate;
        const int ch = pcm.channels;
        for (qint64 t = first; t < last; ++t) {
            // The sound's position at this output frame, read between its two neighbours.
            const double pos = double(t - voice.start) * step;
            const auto i = qint64(pos);
            const double frac = pos - double(i);
            // The last source frame has no right neighbour and is blended with itself.
            const qint64 j = std::min(i + 1, srcFrames - 1);
            if (i >= srcFrames) break;
            const float* a = pcm.samples.data() + i * ch;
            const float* b = pcm.samples.data() + j * ch;
            const float left = float(a[0] + (b[0] - a[0]) * frac);
            const float right = ch > 1 ? float(a[1] + (b[1] - a[1]) * frac) : left;
            const std::size_t k = std::size_t(t - fromFrame) * 2;
            out[k] += left;
            out[k + 1] += right;
        }
    }
    // Clipped only after every voice is added, so loud sounds can still cancel each other out.
    for (float& s : out)
        s = std::clamp(s, -1.0F, 1.0F);
    // Sounds heard to their end (or stopped) before the next call are let go.
    std::erase_if(m_voices, [&](const Voice& voice) { return endOf(voice) <= toFrame; });
    return out;
}
