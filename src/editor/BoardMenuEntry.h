#pragma once
// The route editor's entry in the board's right-click menu: an action on the board widget, which
// a menu built from the widget's actions shows.

#include <functional>

class QAction;
class QWidget;

// Adds "路線エディタ…" to board's actions, which the board's right-click menu lists after its own
// entries; open runs when it is chosen.
QAction* addRouteEditorEntry(QWidget& board, std::function<void()> open);
