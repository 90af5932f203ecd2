/*
 * Rebuilds a popup menu from a new scan of the fare folder whenever the menu is about to show, and
 * emits routePicked with the number of the route chosen.
 */
#include "console/RouteListButton.h"

#include <QAction>
#include <QMenu>

RouteListButton::RouteListButton(QWidget* parent)
    : QPushButton(QStringLiteral("系統一覧"), parent)
    , m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("cmdRouteList"));
    setAccessibleName(text());
    setToolTip(QStringLiteral("運賃データのフォルダーにある系統を始点と終点で選びます"));
    m_menu->setObjectName(QStringLiteral("MnuRouteList"));
    m_menu->setAccessibleName(text());
    m_menu->setToolTipsVisible(true);
    setMenu(m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, &RouteListButton::refresh);
}

void RouteListButton::refresh()
{
    // Deletes the actions the menu owns, and their connections with them, so entries do not pile
    // up.
    m_menu->clear();
    QStringList skipped;
    // With no folder source set, an empty path is scanned.
    m_routes = RouteCatalogue::scan(m_folder ? m_folder() : QString(), &skipped);
    for (const RouteSummary& r : m_routes) {
        QAction* a = m_menu->addAction(r.label());
        a->setToolTip(QStringLiteral("%1 停留所").arg(r.stops));
        // Copied for the lambda, because the next scan replaces m_routes and r would dangle.
        const QString number = r.number;
        connect(a, &QAction::triggered, this, [this, number] { emit routePicked(number); });
    }
    if (m_routes.empty()) m_menu->addAction(QStringLiteral("運賃データがありません"))->setEnabled(false);
    if (!skipped.isEmpty()) {
        m_menu->addSeparator();
        QAction* a = m_menu->addAction(QStringLiteral("読めない運賃データ %1 件").arg(skipped.size()));
        a->setToolTip(skipped.join(u'\n'));
        a->setEnabled(false);
    }
}
