#pragma once
// The route editor's entry in the board's right-click menu: an action on the board widget, which
// a menu built from the widget's actions shows.

#include <functional>

class QAction;
class QWidget;

// Adds "路線エディタ…" to board's actions; open runs when it is chosen. A board without a
// context menu of its own shows its actions as one.
QAction* addRouteEditorEntry(QWidget& board, std::function<void()> open);
