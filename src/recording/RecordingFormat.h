#pragma once
// What a recording is asked to be: the container (and with it the codecs), the picture size,
// the frame rate and the file; and where the board goes in the picture.

#include <QRectF>
#include <QSize>
#include <QString>

namespace recording {

// MP4 holds H.264 and AAC; WebM holds VP9 and Opus.
enum class Container { Mp4, WebM };
// The board's own size at the moment recording starts, or a fixed picture with the board
// centred on black.
enum class PictureSize { Board, Hd720, Hd1080 };

struct RecordingSettings {
    Container container = Container::Mp4;
    PictureSize size = PictureSize::Board;
    int fps = 30;
    QString path;
    // The recording goes with the automatic ride: the ride starts with it and the recording ends
    // when the ride has shown the last stop (acted on by RecordingControls).
    bool withRide = false;
};

inline constexpr int kAudioSampleRate = 48000;
inline constexpr int kAudioChannels = 2;

// The picture's size for the board's current size: the board's own, rounded up to even sides
// (the encoders' 4:2:0 pictures need them), or 1280 x 720 / 1920 x 1080.
QSize pictureSize(PictureSize size, QSize boardSize);
// Where the board is drawn in a picture: as large as fits with its shape kept, centred.
QRectF boardPlacement(QSize picture, QSize boardSize);
// The container an ending names (".mp4", ".webm", any case); false for any other ending.
bool containerForPath(const QString& path, Container* container);
// The file ending of a container, with its dot.
QString fileEnding(Container container);

} // namespace recording
