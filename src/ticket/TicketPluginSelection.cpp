#include "ticket/TicketPluginSelection.h"

TicketPluginSelection::TicketPluginSelection(ticket::PluginCache& plugins)
    : m_plugins(plugins)
{
}

bool TicketPluginSelection::select(const QString& path)
{
    if (path.isEmpty()) {
        m_result = Result::EmptyPath;
        return false;
    }
    const auto plugin = m_plugins.get(path);
    if (!plugin) {
        m_result = Result::Rejected;
        return false;
    }
    m_result = Result::Loaded;
    m_path = path;
    m_info = plugin->info;
    m_notes = plugin->notes;
    m_companies = plugin->info.switchableCompanies >= 1 ? plugin->companies : QStringList();
    emit changed();
    return true;
}

bool TicketPluginSelection::choose(const QString& path)
{
    emit companiesDropped();
    return select(path);
}
