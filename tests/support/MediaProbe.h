#pragma once
// A video file looked at from outside with Debian's ffprobe and ffmpeg: its streams, its
// length, its pictures counted one by one, one decoded picture, its sound as 48 kHz mono.

#include <QByteArray>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstring>
#include <vector>

namespace mediaprobe {

struct Streams {
    QString videoCodec;
    QString audioCodec;
    int width = 0;
    int height = 0;
    int audioRate = 0;
    int audioChannels = 0;
    double duration = -1; // the file's, seconds
    double videoStart = -1; // the first picture's time, seconds
    double audioStart = -1;
    qint64 pictures = -1; // decoded and counted
    QString formatName;
};

inline bool toolsPresent()
{
    return !QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty();
}

inline QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000)) return {};
    return process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray();
}

inline Streams probe(const QString& path)
{
    const QByteArray json = run(QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
            QStringLiteral("-show_streams"), QStringLiteral("-show_format"), QStringLiteral("-of"),
            QStringLiteral("json"), path});
    Streams s;
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    for (const QJsonValue& v : root.value(QStringLiteral("streams")).toArray()) {
        const QJsonObject stream = v.toObject();
        const QString type = stream.value(QStringLiteral("codec_type")).toString();
        const QString codec = stream.value(QStringLiteral("codec_name")).toString();
        if (type == QLatin1String("video")) {
            s.videoCodec = codec;
            s.width = stream.value(QStringLiteral("width")).toInt();
            s.height = stream.value(QStringLiteral("height")).toInt();
            s.pictures = stream.value(QStringLiteral("nb_read_frames")).toString().toLongLong();
            s.videoStart = stream.value(QStringLiteral("start_time")).toString().toDouble();
        } else if (type == QLatin1String("audio")) {
            s.audioCodec = codec;
            s.audioRate = stream.value(QStringLiteral("sample_rate")).toString().toInt();
            s.audioChannels = stream.value(QStringLiteral("channels")).toInt();
            s.audioStart = stream.value(QStringLiteral("start_time")).toString().toDouble();
        }
    }
    const QJsonObject format = root.value(QStringLiteral("format")).toObject();
    s.formatName = format.value(QStringLiteral("format_name")).toString();
    s.duration = format.value(QStringLiteral("duration")).toString().toDouble();
    return s;
}

// Picture number index (counted from 0) of the file, decoded to RGB; null when there is none.
inline QImage picture(const QString& path, int index, QSize size)
{
    const QByteArray raw = run(QStringLiteral("ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path, QStringLiteral("-vf"),
            QStringLiteral("select=eq(n\\,%1)").arg(index), QStringLiteral("-frames:v"), QStringLiteral("1"),
            QStringLiteral("-f"), QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"),
            QStringLiteral("rgb24"), QStringLiteral("pipe:1")});
    if (raw.size() != qsizetype(size.width()) * size.height() * 3) return {};
    QImage image(reinterpret_cast<const uchar*>(raw.constData()), size.width(), size.height(),
        size.width() * 3, QImage::Format_RGB888);
    return image.convertToFormat(QImage::Format_RGB32);
}

// The file's sound mixed to mono at 48 kHz.
inline std::vector<float> soundMono(const QString& path)
{
    const QByteArray raw = run(QStringLiteral("ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path, QStringLiteral("-vn"),
            QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-ar"), QStringLiteral("48000"),
            QStringLiteral("-f"), QStringLiteral("f32le"), QStringLiteral("pipe:1")});
    std::vector<float> samples(std::size_t(raw.size()) / sizeof(float));
    std::memcpy(samples.data(), raw.constData(), samples.size() * sizeof(float));
    return samples;
}

// The time stamps (seconds) of a stream's decoded frames, in order: "v" the pictures, "a" the
// sound's frames. These are what a player goes by.
inline std::vector<double> frameTimes(const QString& path, const QString& stream)
{
    const QByteArray out = run(QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), stream,
            QStringLiteral("-show_entries"), QStringLiteral("frame=pts_time"), QStringLiteral("-of"),
            QStringLiteral("csv=p=0"), path});
    std::vector<double> times;
    for (const QByteArray& line : out.split('\n'))
        if (!line.trimmed().isEmpty()) times.push_back(line.split(',').first().toDouble());
    return times;
}

// The first sample whose size reaches threshold; -1 when none does.
inline qint64 firstLoud(const std::vector<float>& samples, float threshold)
{
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (samples[i] >= threshold || samples[i] <= -threshold) return qint64(i);
    return -1;
}

// The mean difference of two pictures of one size in brightness, 0..255. The files' pictures
// keep brightness for every pixel but colour only for every 2 x 2 (4:2:0), which washes the
// colour of small dots: brightness is what they are compared by.
inline double lumaDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull()) return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum / (double(a.width()) * a.height());
}

// The mean difference of two pictures of one size, per channel, 0..255.
inline double meanDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull()) return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
                + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

// The smallest rectangle holding every pixel in which two pictures of one size differ.
inline QRect differingRect(const QImage& a, const QImage& b)
{
    QRect r;
    if (a.size() != b.size()) return r;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace mediaprobe
