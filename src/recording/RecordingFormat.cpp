/*
 * Works out picture sizes, the board's place in a picture, and the match between file endings and
 * containers, without any state.
 */
#include "recording/RecordingFormat.h"

#include <algorithm>

namespace recording {

QSize pictureSize(PictureSize size, QSize boardSize)
{
    switch (size) {
    case PictureSize::Hd720:
        return {1280, 720};
    case PictureSize::Hd1080:
        return {1920, 1080};
    case PictureSize::Board:
        break;
    }
    // 801 becomes 802, 600 stays; a side of zero or less becomes 2.
    const auto even = [](int side) { return std::max(2, side + (side % 2)); };
    return {even(boardSize.width()), even(boardSize.height())};
}

QRectF boardPlacement(QSize picture, QSize boardSize)
{
    // An empty board would divide by zero below.
    if (boardSize.isEmpty() || picture.isEmpty()) return {};
    // The tighter side decides: a board of 800 × 600 in 1280 × 720 gets min(1.6, 1.2) = 1.2, so
    // 960 × 720 at x = 160, y = 0.
    const double scale = std::min(
        double(picture.width()) / boardSize.width(), double(picture.height()) / boardSize.height());
    const double w = boardSize.width() * scale;
    const double h = boardSize.height() * scale;
    return {(picture.width() - w) / 2.0, (picture.height() - h) / 2.0, w, h};
}

// On false *container is left as it was, so callers give it a value first.
bool containerForPath(const QString& path, Container* container)
{
    const QString lower = path.toLower();
    if (lower.endsWith(QLatin1String(".mp4"))) {
        *container = Container::Mp4;
        return true;
    }
    if (lower.endsWith(QLatin1String(".webm"))) {
        *container = Container::WebM;
        return true;
    }
    return false;
}

QString fileEnding(Container container)
{
    return container == Container::Mp4 ? QStringLiteral(".mp4") : QStringLiteral(".webm");
}

} // namespace recording
