#pragma once
// Sound files built in code for the tests: a PCM wave file with every header field spelled out,
// a one-track standard MIDI file, and a tone in any format libsndfile writes (link
// PkgConfig::SNDFILE to use it).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <cmath>
#include <sndfile.h>
#include <vector>

namespace fixtures {

inline void putLe16(QByteArray& b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}
inline void putLe32(QByteArray& b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}
inline void putBe16(QByteArray& b, quint16 v)
{
    char c[2];
    qToBigEndian(v, c);
    b.append(c, 2);
}
inline void putBe32(QByteArray& b, quint32 v)
{
    char c[4];
    qToBigEndian(v, c);
    b.append(c, 4);
}

struct WaveSpec {
    quint16 audioFormat = 1; // 1 = integer PCM
    quint16 numChannels = 1;
    quint32 sampleRate = 8000;
    quint16 bitsPerSample = 16;
    quint32 durationMs = 100;
    double toneHz = 440.0;
};

// RIFF/WAVE with a "fmt " and a "data" chunk; the samples are a sine tone at half scale.
inline QByteArray makeWave(const WaveSpec& s)
{
    const quint32 frames = s.sampleRate * s.durationMs / 1000;
    const quint16 blockAlign = quint16(s.numChannels * s.bitsPerSample / 8);
    const quint32 byteRate = s.sampleRate * blockAlign;
    const quint32 dataSize = frames * blockAlign;

    QByteArray data;
    for (quint32 f = 0; f < frames; ++f) {
        const double v = 0.5 * std::sin(2.0 * M_PI * s.toneHz * f / s.sampleRate);
        for (quint16 c = 0; c < s.numChannels; ++c) {
            if (s.bitsPerSample == 8)
                data.append(char(quint8(128 + qRound(v * 127))));
            else
                putLe16(data, quint16(qint16(qRound(v * 32767))));
        }
    }

    QByteArray w;
    w.append("RIFF");
    putLe32(w, 4 + (8 + 16) + (8 + dataSize)); // RIFF chunk size
    w.append("WAVE");
    w.append("fmt ");
    putLe32(w, 16); // fmt chunk size
    putLe16(w, s.audioFormat); // audio format
    putLe16(w, s.numChannels); // channels
    putLe32(w, s.sampleRate); // sample rate
    putLe32(w, byteRate); // byte rate
    putLe16(w, blockAlign); // block align
    putLe16(w, s.bitsPerSample); // bits per sample
    w.append("data");
    putLe32(w, dataSize); // data chunk size
    w.append(data);
    return w;
}

// Format 0, one track, 480 ticks per quarter at the default 120 bpm: each note is held for
// holdTicks and followed by the next; the song lasts notes * holdTicks ticks
// (480 ticks = 500 ms).
inline QByteArray makeMidi(int notes = 2, quint32 holdTicks = 480)
{
    auto varLen = [](QByteArray& b, quint32 v) {
        QByteArray tmp;
        tmp.prepend(char(v & 0x7F));
        while (v >>= 7)
            tmp.prepend(char((v & 0x7F) | 0x80));
        b.append(tmp);
    };
    QByteArray track;
    for (int i = 0; i < notes; ++i) {
        varLen(track, 0);
        track.append("\x90", 1).append(char(60 + i)).append(char(100)); // note on
        varLen(track, holdTicks);
        track.append("\x80", 1).append(char(60 + i)).append(char(0)); // note off
    }
    varLen(track, 0);
    track.append("\xFF\x2F\x00", 3); // end of track

    QByteArray m;
    m.append("MThd");
    putBe32(m, 6); // header length
    putBe16(m, 0); // format 0
    putBe16(m, 1); // one track
    putBe16(m, 480); // ticks per quarter note
    m.append("MTrk");
    putBe32(m, quint32(track.size()));
    m.append(track);
    return m;
}

inline QString writeFile(const QString& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(dir).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return path;
}

// A second of a 44.1 kHz stereo tone in a libsndfile format (SF_FORMAT_…); empty when
// libsndfile cannot write it.
inline QString writeWithSndfile(const QString& path, int format)
{
    SF_INFO info {};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = format;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file) return {};
    std::vector<short> frames(std::size_t(44100) * 2);
    for (std::size_t i = 0; i < frames.size(); ++i)
        frames[i] = short(8000 * std::sin(double(i / 2) * 0.06));
    sf_writef_short(file, frames.data(), 44100);
    sf_close(file);
    return path;
}

} // namespace fixtures
