#pragma once
// Measures of sound for tests that check what was spoken: loudness, the voice's pitch and the
// stretches where something sounds.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace pcmmeasures {

inline float peak(const std::vector<float>& samples)
{
    float p = 0.0f;
    for (const float s : samples)
        p = std::max(p, std::fabs(s));
    return p;
}

inline double rms(const float* samples, std::size_t count)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i)
        sum += double(samples[i]) * samples[i];
    return count ? std::sqrt(sum / double(count)) : 0.0;
}

// The median fundamental frequency (Hz) of the voiced 40 ms frames of mono samples, by
// autocorrelation between 60 and 400 Hz; 0 when no frame is voiced.
inline double medianPitchHz(const std::vector<float>& samples, int sampleRate)
{
    const auto frame = std::size_t(sampleRate / 25);
    const auto minLag = std::size_t(sampleRate / 400);
    const auto maxLag = std::size_t(sampleRate / 60);
    const double loud = 0.3 * peak(samples);
    std::vector<double> pitches;
    for (std::size_t start = 0; start + frame + maxLag < samples.size(); start += frame) {
        const float* x = samples.data() + start;
        if (rms(x, frame) < loud * 0.3) continue;
        double energy = 0.0;
        for (std::size_t i = 0; i < frame; ++i)
            energy += double(x[i]) * x[i];
        double best = 0.0;
        std::size_t bestLag = 0;
        for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
            double sum = 0.0;
            for (std::size_t i = 0; i < frame; ++i)
                sum += double(x[i]) * x[i + lag];
            if (sum > best) {
                best = sum;
                bestLag = lag;
            }
        }
        if (bestLag && best > 0.5 * energy) pitches.push_back(double(sampleRate) / double(bestLag));
    }
    if (pitches.empty()) return 0.0;
    std::nth_element(pitches.begin(), pitches.begin() + std::ptrdiff_t(pitches.size() / 2), pitches.end());
    return pitches[pitches.size() / 2];
}

// A stretch of sound, in milliseconds from the start of the samples.
struct Stretch {
    double startMs = 0.0;
    double endMs = 0.0;
};

// The stretches of mono samples whose 10 ms RMS is above threshold, with gaps shorter than
// bridgeMs bridged (the pauses inside a sentence).
inline std::vector<Stretch> soundingStretches(
    const std::vector<float>& samples, int sampleRate, double threshold, double bridgeMs)
{
    const auto window = std::size_t(sampleRate / 100);
    std::vector<Stretch> stretches;
    for (std::size_t start = 0; start + window <= samples.size(); start += window) {
        if (rms(samples.data() + start, window) < threshold) continue;
        const double from = double(start) * 1000.0 / sampleRate;
        const double to = double(start + window) * 1000.0 / sampleRate;
        if (!stretches.empty() && from - stretches.back().endMs <= bridgeMs)
            stretches.back().endMs = to;
        else
            stretches.push_back({from, to});
    }
    return stretches;
}

} // namespace pcmmeasures
