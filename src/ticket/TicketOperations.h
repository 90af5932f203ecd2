#pragma once
// What the options page and the console's preview ask of a plug-in file, through the shared
// cache: its description and a drawn ticket. A path that is empty, missing or rejected gives 0
// and leaves the caller's record or image as it was.

#include "ticket/PluginCache.h"
#include "ticket/TicketPlugin.h"

#include <QByteArray>
#include <QString>

class QImage;

namespace ticket {

// Non-zero when path is a usable plug-in; info is then its description.
qint32 readPluginInfo(PluginCache& plugins, const QString& path, PluginInfo& info);

// Draws the ticket into target (which takes the plug-in's size). The three texts are CP932 byte
// strings. Non-zero when drawn.
qint32 drawTicket(PluginCache& plugins, const QString& path, QImage& target, const QByteArray& stopName,
    const QByteArray& date, const QByteArray& time, qint32 route, qint16 ticketNumber, qint16 stopPosition,
    qint16 companyIndex);

} // namespace ticket
