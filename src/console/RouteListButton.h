#pragma once
// The console's route list: a button beside the keypad whose menu shows every route of the fare
// folder by number and ends ("3 駅前→空港"), scanned again each time it opens. Picking a route
// reports its number; the console sets it as the keypad's reset does.

#include "fare/RouteCatalogue.h"

#include <QPushButton>
#include <functional>
#include <vector>

class QMenu;

class RouteListButton final : public QPushButton {
    Q_OBJECT
public:
    explicit RouteListButton(QWidget* parent = nullptr);

    // Where the fare files are, asked each time the menu opens (the options may have changed it).
    void setFolderSource(std::function<QString()> folder) { m_folder = std::move(folder); }

    // Scans the folder and fills the menu; runs when the menu is about to show.
    void refresh();
    QMenu* routeMenu() const { return m_menu; }
    const std::vector<RouteSummary>& routes() const { return m_routes; }

signals:
    // A route picked in the menu, by the number route setting takes.
    void routePicked(const QString& number);

private:
    QMenu* m_menu = nullptr;
    std::function<QString()> m_folder;
    std::vector<RouteSummary> m_routes;
};
