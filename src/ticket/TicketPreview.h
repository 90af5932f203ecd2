#pragma once
// The console's ticket preview image (picSeirikenPrev's persistent picture): white at the size
// the plug-in page asks for, drawn into by the plug-in host. The console's widget shows image()
// and copies it to the clipboard; the image is kept and drawn whether or not it is on screen.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class TicketPreview {
public:
    TicketPreview();

    // Size of the preview box in pixels (setPreviewSize); the image becomes white at that size.
    void setSize(int width, int height);
    QSize size() const { return m_image.size(); }

    // White over the whole image (showRow's clear of the preview box).
    void clear();

    // ZE4_DrawSeiriken into the image; the texts are CP932 byte strings. A plug-in of another
    // size than the box resizes the image to its own. Returns the host's result (0: not drawn,
    // the image stays as it was).
    qint32 draw(const QString& pluginPath, const QByteArray& chimei, const QByteArray& date,
        const QByteArray& time, qint32 keito, qint16 seiriNum, qint16 stopPos, qint16 corpIndex);

    const QImage& image() const { return m_image; }

private:
    QImage m_image;
};
