#pragma once
// The console's ticket preview image (the persistent picture of its box picSeirikenPrev): white
// at the size the plug-in page asks for, drawn into through the shared plug-in cache. The
// console's widget shows image() and copies it to the clipboard; the image is kept and drawn
// whether or not it is on screen.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace ticket {
class PluginCache;
}

class TicketPreview {
public:
    explicit TicketPreview(ticket::PluginCache& plugins);

    // Size of the preview box in pixels; the image becomes white at that size.
    void setSize(int width, int height);
    QSize size() const { return m_image.size(); }

    // White over the whole image, at its size.
    void clear();

    // Draws the ticket of the plug-in at pluginPath into the image; the texts are CP932 byte
    // strings. A plug-in of another size than the box resizes the image to its own. Returns 0
    // when the plug-in is missing or rejected; the image then stays as it was.
    qint32 draw(const QString& pluginPath, const QByteArray& stopName, const QByteArray& date,
        const QByteArray& time, qint32 route, qint16 ticketNumber, qint16 stopPosition, qint16 companyIndex);

    const QImage& image() const { return m_image; }

private:
    ticket::PluginCache& m_plugins;
    QImage m_image;
};
