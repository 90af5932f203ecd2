#pragma once
// The backlight switch of the display window (the body of the console's backlight buttons):
// by state OFF/ON1/ON2 it sets the panel picture, built-in or the user's file, and recolours
// the ticket-number labels. It keeps no state; the console's selected button is the state.

#include <QImage>
#include <QString>
#include <functional>

class DisplayBoardWindow;
class OptionStore;

// True when path names an existing normal file: not a folder, not hidden (on our platforms a
// dot file). No wildcard expansion: the name is taken literally.
bool FileExists(const QString& path);

// Loads a picture file (bmp, gif, jpg and the other formats of the image plug-ins). Returns 0
// and sets out on success, else the error number of the failure:
// 53 file not found, 76 path not found, 75 path or file access error (a folder, no
// permission), 57 device input/output error, 481 not a picture, 7 out of memory.
int loadPanelPicture(const QString& path, QImage& out);

// Text of the backlight's error message (title "エラー") for an error number.
QString backlightErrorText(int number);

class BoardBacklight {
public:
    using ErrorBox = std::function<void(const QString& title, const QString& text)>;

    // errorBox: the message box (default: a modal error box over form).
    BoardBacklight(OptionStore& store, DisplayBoardWindow& form, ErrorBox errorBox = {});

    // State index 0 OFF, 1 ON1, 2 ON2; other indexes are ignored.
    void selectBacklight(qint16 index);

private:
    OptionStore& m_store;
    DisplayBoardWindow& m_form;
    ErrorBox m_errorBox;
};
