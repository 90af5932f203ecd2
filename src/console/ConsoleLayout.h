#pragma once
// The console's controls as data: each control's object name, place and size, caption, caption
// size, accessible name and look, one row per control (ConsoleLayout.cpp). The frames build their
// controls and place them from these rows; no place or colour is written anywhere else.
//
// The controls stand at fixed pixel places and sizes, as on the real console, so their captions
// keep fixed pixel sizes too, whatever size the system's font has (it keeps its face).

#include <QRect>
#include <QString>
#include <Qt>
#include <span>

class QWidget;

namespace consolelayout {

// The console's height in pixels (its width follows the drawer, ConsoleWindow::kNarrowTwips).
constexpr int kClientHeight = 262;
// Caption sizes: 12 px is the design's 9 pt at 96 dpi (the whole console's), 10 px the keypad's
// small keys and the lists, 15 px (11 pt) the keypad's displays.
constexpr int kCaptionPixels = 12;
constexpr int kSmallCaptionPixels = 10;
constexpr int kDisplayPixels = 15;

// The colours and faces a control takes beyond the console's white on black.
enum class Look {
    Plain,
    Console, // the window: white on black
    EntryFrame, // filled, so that the frame in front covers the one behind
    KeypadDisplay, // amber on near-black, sunken, bold
    AnnouncementFrame, // yellow on grey
    AnnouncementButton, // black caption, grey when disabled
    GreenAnnouncementButton, // the same on a green face
    DarkArrows, // a scroll bar's arrows dark on their light buttons
    PreviewView, // the drawer's scrolling view: black around the ticket
    PreviewBox, // the ticket's box: white before any ticket
};

struct Control {
    // The object name; empty for a caption, which is found by its text.
    const char* name;
    // Within the parent; an empty rectangle leaves place and size to the code (the window).
    QRect rect;
    // The caption (a button's text, a label's text, a frame's title); null when the control has
    // none of its own here.
    const char* caption;
    // The accessible name; null for the caption.
    const char* accessibleName;
    // The caption's pixel size; 0 keeps the console's.
    int fontPixels;
    Look look;
    // A label's alignment; 0 keeps the widget's.
    Qt::Alignment align;
};

// Every row, in the order the console makes its controls.
std::span<const Control> controls();

// The row of the control named nameOrCaption (a caption's row by its text); a name the table does
// not hold is a programming error (asserted).
const Control& control(const QString& nameOrCaption);

// Gives w the row's object name, place and size, caption, caption size, accessible name, look and
// alignment; returns w.
template <class W> W* place(W* w, const QString& nameOrCaption);
QWidget* placeWidget(QWidget* w, const Control& row);

// Gives w the colours and frame of look.
void applyLook(QWidget* w, Look look);

template <class W> W* place(W* w, const QString& nameOrCaption)
{
    placeWidget(w, control(nameOrCaption));
    return w;
}

} // namespace consolelayout
