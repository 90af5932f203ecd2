#pragma once
// The built-in panel picture, drawn in code: a cream border with rounded corners around a black
// board, the grey window of the stop-name sign, the caption 整理券, two rows of six fare cells
// and the child-fare note. 497 x 260 px, the window's design size; every control of the window
// sits on its place in it.

#include <QImage>

enum class PanelLight { Off, On1, On2 };

// The panel as it looks with the backlight off (the built-in picture), or brighter, lit from
// behind (ON1, ON2) for demo pictures. scale draws it for a board scale times its design size
// (rounded to whole pixels), every line and letter drawn at that size.
QImage builtInBoardPicture(PanelLight light = PanelLight::Off, qreal scale = 1.0);

// The program's window icon: the built-in panel, scaled to fit a square of size px and centred on
// a transparent ground. A caller that holds the built-in picture already (the display window
// draws it when it is made) passes it as board and saves drawing it again.
QImage panelIcon(int size, const QImage& board);
QImage panelIcon(int size);
