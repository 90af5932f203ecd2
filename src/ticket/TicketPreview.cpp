#include "TicketPreview.h"

#include "CompanionLib.h"

TicketPreview::TicketPreview()
{
    m_image = QImage(1, 1, QImage::Format_RGB32);
    m_image.fill(Qt::white);
}

void TicketPreview::setSize(int width, int height)
{
    m_image = QImage(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    m_image.fill(Qt::white);
}

void TicketPreview::clear()
{
    m_image.fill(Qt::white);
}

qint32 TicketPreview::draw(const QString& pluginPath, const QByteArray& chimei, const QByteArray& date,
    const QByteArray& time, qint32 keito, qint16 seiriNum, qint16 stopPos, qint16 corpIndex)
{
    return ZE4_DrawSeiriken(pluginPath, m_image, chimei, date, time, keito, seiriNum, stopPos, corpIndex);
}
