/*
 * Joins the cache to the callers and the renderer: each call asks the cache anew, so a changed
 * file takes effect at the next call.
 */
#include "ticket/TicketOperations.h"

#include "platform/Cp932.h"
#include "ticket/TicketRenderer.h"

namespace ticket {

qint32 readPluginInfo(PluginCache& plugins, const QString& path, PluginInfo& info)
{
    const auto plugin = plugins.get(path);
    if (!plugin) return 0;
    info = plugin->info;
    return 1;
}

qint32 drawTicket(PluginCache& plugins, const QString& path, QImage& target, const QByteArray& stopName,
    const QByteArray& date, const QByteArray& time, qint32 route, qint16 ticketNumber, qint16 stopPosition,
    qint16 companyIndex)
{
    // This shared pointer keeps the plug-in alive through the drawing, whatever becomes of its
    // cache entry.
    const auto plugin = plugins.get(path);
    if (!plugin) return 0;
    const TicketFields fields {cp932::decode(stopName), cp932::decode(date), cp932::decode(time), route,
        ticketNumber, stopPosition, companyIndex};
    renderTicket(*plugin, fields, target);
    return 1;
}

} // namespace ticket
