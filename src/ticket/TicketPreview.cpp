#include "ticket/TicketPreview.h"

#include "ticket/TicketOperations.h"

TicketPreview::TicketPreview(ticket::PluginCache& plugins)
    : m_plugins(plugins)
{
    m_image = QImage(1, 1, QImage::Format_RGB32);
    m_image.fill(Qt::white);
}

void TicketPreview::setSize(int width, int height)
{
    // A QImage with a side of zero or less is null and cannot be painted on, so setSize(0, 50)
    // gives 1 by 50.
    m_image = QImage(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    m_image.fill(Qt::white);
}

void TicketPreview::clear()
{
    m_image.fill(Qt::white);
}

qint32 TicketPreview::draw(const QString& pluginPath, const QByteArray& stopName, const QByteArray& date,
    const QByteArray& time, qint32 route, qint16 ticketNumber, qint16 stopPosition, qint16 companyIndex)
{
    return ticket::drawTicket(m_plugins, pluginPath, m_image, stopName, date, time, route, ticketNumber,
        stopPosition, companyIndex);
}
