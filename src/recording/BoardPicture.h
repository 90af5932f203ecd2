#pragma once
// The board drawn by the program itself into a picture for the recording: the window and its
// controls rendered through a scaled painter, centred on black with the board's shape kept and
// its rounded outline (the window's mask) cut out. Not a grab of the screen: a window covered,
// moved off screen or minimised is drawn all the same.

#include <QImage>
#include <QSize>

class QWidget;
class RecordingMark;

namespace boardpicture {

// The board as it is now, in a picture of the given size. mark (may be nullptr) is the
// recording mark on the board, which the picture leaves out.
QImage render(QWidget& board, QSize picture, RecordingMark* mark = nullptr);

} // namespace boardpicture
