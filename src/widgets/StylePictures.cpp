#include "widgets/StylePictures.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>
#include <QString>

namespace {

// The pictures the styles read when a window is first painted.
constexpr const char16_t* kPictures[] = {
    u":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png",
};

// A number as Qt writes it into a pixmap cache name: its bytes in memory order, each as two
// hexadecimal digits, the low one first.
template <class T> QString cacheDigits(T value)
{
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    QString text;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (size_t i = 0; i < sizeof(T); ++i) {
        text += QChar(kDigits[bytes[i] & 0xF]);
        text += QChar(kDigits[bytes[i] >> 4]);
    }
    return text;
}

// The name under which QPixmap(file) looks a file up in the cache: the file's path, time and
// size, and the kind of pixmap (0, a plain pixmap).
QString cacheName(const QFileInfo& info)
{
    return QStringLiteral("qt_pixmap") + info.absoluteFilePath()
        + cacheDigits(static_cast<uint>(info.lastModified().toSecsSinceEpoch()))
        + cacheDigits(static_cast<quint64>(info.size())) + cacheDigits(0U);
}

} // namespace

namespace stylepictures {

void preload()
{
    for (const char16_t* path : kPictures) {
        const QFileInfo info(QString::fromUtf16(path));
        if (!info.exists()) continue;
        const QString name = cacheName(info);
        QPixmap cached;
        if (QPixmapCache::find(name, &cached)) continue;
        // Qt's own reader only: no plug-in is asked.
        QImageReader reader(info.filePath(), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull()) QPixmapCache::insert(name, QPixmap::fromImage(image));
    }
}

} // namespace stylepictures
