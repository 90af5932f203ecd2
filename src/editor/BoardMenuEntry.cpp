/*
 * Creates the action as a child of the board, which thereby owns it, and calls open only when it
 * is set.
 */
#include "editor/BoardMenuEntry.h"

#include <QAction>
#include <QWidget>

QAction* addRouteEditorEntry(QWidget& board, std::function<void()> open)
{
    auto* action = new QAction(QStringLiteral("路線エディタ…"), &board);
    action->setObjectName(QStringLiteral("routeEditorAction"));
    QObject::connect(action, &QAction::triggered, &board, [open = std::move(open)] {
        if (open) open();
    });
    board.addAction(action);
    return action;
}
