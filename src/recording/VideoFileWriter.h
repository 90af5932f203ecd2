#pragma once
// One video file written with FFmpeg's libraries: H.264 + AAC in MP4, or VP9 + Opus in WebM.
// Pictures come as QImage (RGB32, the picture's size), sound as interleaved 48 kHz stereo
// floats. An MP4 is written in fragments, a WebM in clusters, of at most half a second (and a
// key picture every second), each flushed to disk as it is made, so a file cut short (a full
// disk, a program killed) plays up to its last half second. Both tracks start at 0 and each
// sound plays at its picture's moment (see openAudioEncoder() for the encoders' delay).
// Not thread-safe: one thread writes (bytesWritten() may be read from any).

#include "recording/RecordingFormat.h"
#include "recording/VideoWriter.h"

#include <QImage>
#include <QString>
#include <atomic>
#include <memory>

struct AVCodec;

class VideoFileWriter : public VideoWriter {
public:
    VideoFileWriter();
    ~VideoFileWriter() override;

    // Creates the file at path (the container as given, whatever its ending) for pictures of
    // size at fps. On failure returns false and error() says why, in Japanese; nothing is left.
    bool open(const QString& path, recording::Container container, QSize size, int fps) override;
    // Picture number index (its time is index / fps). Pictures must come in increasing order;
    // a missing number leaves the previous picture on screen that long.
    bool writePicture(const QImage& picture, qint64 index) override;
    // frames stereo frames of sound, following the previous ones.
    bool writeSound(const float* interleaved, int frames) override;
    // Flushes the encoders and ends the file. Safe to call once after a failed write: what was
    // written stays playable.
    bool finish() override;

    QString error() const override { return m_error; }
    qint64 bytesWritten() const override { return m_bytes.load(); }
    qint64 picturesWritten() const override { return m_pictures; }

private:
    struct Codecs;
    bool fail(const QString& what, int code);
    // The steps of open(), in order; each says its failure through fail().
    bool openVideoEncoder(const AVCodec* codec, bool mp4, QSize size, int fps);
    bool openAudioEncoder(const AVCodec* codec, bool mp4);
    bool addStreams();
    bool prepareConverters(QSize size);
    bool writeHeader(const QByteArray& file, bool mp4);
    bool drain(bool video);
    bool encodeSoundFrames(bool flush);

    std::unique_ptr<Codecs> d;
    QString m_error;
    std::atomic<qint64> m_bytes {0};
    qint64 m_pictures = 0;
    bool m_failed = false;
    bool m_finished = false;
};
