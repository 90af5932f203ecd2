#pragma once
// What the recorder writes a video file through. The program's writer (VideoFileWriter, with
// FFmpeg's libraries) lives in the recorder module, loaded at the first recording
// (RecorderModule.h); see VideoFileWriter.h for what each call does.

#include "recording/RecordingFormat.h"

#include <QImage>
#include <QString>

class VideoWriter {
public:
    virtual ~VideoWriter() = default;
    VideoWriter() = default;
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    virtual bool open(const QString& path, recording::Container container, QSize size, int fps) = 0;
    virtual bool writePicture(const QImage& picture, qint64 index) = 0;
    virtual bool writeSound(const float* interleaved, int frames) = 0;
    virtual bool finish() = 0;
    virtual QString error() const = 0;
    // Readable from any thread.
    virtual qint64 bytesWritten() const = 0;
    virtual qint64 picturesWritten() const = 0;
};

namespace recording {

// The recorder module's file name (without its ending) and its one function:
// `VideoWriter* fareboard_recorder_new_writer(int interfaceVersion)` gives a new writer (the
// caller owns it), or nullptr when interfaceVersion is not kVideoWriterInterface.
inline constexpr const char* kRecorderModule = "fareboard-recorder";
inline constexpr const char* kRecorderFactory = "fareboard_recorder_new_writer";
inline constexpr int kVideoWriterInterface = 1;

} // namespace recording
