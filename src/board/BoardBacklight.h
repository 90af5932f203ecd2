#pragma once
// What the display window shows for each backlight level: each time a level is selected it sets
// the panel picture, built-in or the user's file, and recolours the ticket-number labels. The
// level itself is BacklightState's; this class keeps none.

#include "board/BacklightState.h"

#include <QImage>
#include <QObject>
#include <QString>

class DisplayBoardWindow;
class OptionStore;

// True when path names an existing normal file: not a folder, not hidden (on our platforms a
// dot file). No wildcard expansion: the name is taken literally.
bool fileExists(const QString& path);

// Loads a picture file (bmp, gif, jpg and the other formats of the image plug-ins). Returns 0
// and sets out on success, else the error number of the failure:
// 53 file not found, 76 path not found, 75 path or file access error (a folder, no
// permission), 57 device input/output error, 481 not a picture, 7 out of memory.
int loadPanelPicture(const QString& path, QImage& out);

// Text of the backlight's error message (title "エラー") for an error number.
QString backlightErrorText(int number);

class BoardBacklight final : public QObject {
    Q_OBJECT
public:
    // Follows state's selected() from now on. A picture that cannot be shown is said in a
    // critical box of the board's dialogs (DisplayBoardWindow::dialogs), over the board.
    BoardBacklight(BacklightState& state, OptionStore& store, DisplayBoardWindow& board);

private:
    // The picture and label colour of level, read from the options at this moment.
    void show(BacklightLevel level);

    OptionStore& m_store;
    DisplayBoardWindow& m_board;
};
