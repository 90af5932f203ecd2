#include "board/PictureData.h"

#include <cstdlib>

namespace {

quint8 byteAt(const QByteArray& b, qint64 at)
{
    return quint8(b[qsizetype(at)]);
}

quint16 le16(const QByteArray& b, qint64 at)
{
    return quint16(byteAt(b, at) | (byteAt(b, at + 1) << 8));
}

quint32 le32(const QByteArray& b, qint64 at)
{
    return quint32(le16(b, at)) | (quint32(le16(b, at + 2)) << 16);
}

quint16 be16(const QByteArray& b, qint64 at)
{
    return quint16((byteAt(b, at) << 8) | byteAt(b, at + 1));
}

// BMP compressions.
constexpr quint32 kBiRgb = 0;
constexpr quint32 kBiRle8 = 1;
constexpr quint32 kBiRle4 = 2;
constexpr quint32 kBiBitfields = 3;
constexpr quint32 kBiAlphaBitfields = 6;

// A run-length bitmap is whole when its end-of-bitmap mark (0, 1) is in the file.
bool rleComplete(const QByteArray& b, qint64 at, bool fourBit)
{
    const qint64 size = b.size();
    while (at + 2 <= size) {
        const quint8 count = byteAt(b, at);
        const quint8 value = byteAt(b, at + 1);
        at += 2;
        if (count != 0) continue; // a run of count pixels
        if (value == 0) continue; // end of line
        if (value == 1) return true; // end of bitmap
        if (value == 2) { // move by (dx, dy)
            at += 2;
            continue;
        }
        // value pixels written out, padded to a 16-bit boundary.
        const qint64 bytes = fourBit ? (qint64(value) + 1) / 2 : qint64(value);
        at += bytes + (bytes & 1);
    }
    return false;
}

bool bmpComplete(const QByteArray& b)
{
    constexpr qint64 kFileHeader = 14;
    const qint64 size = b.size();
    if (size < kFileHeader + 4) return false;
    const qint64 pixelsAt = le32(b, 10);
    const qint64 infoSize = le32(b, 14);
    qint64 width = 0;
    qint64 height = 0;
    qint64 bitsPerPixel = 0;
    quint32 compression = kBiRgb;
    if (infoSize == 12) { // OS/2 1.x core header
        if (size < kFileHeader + 12) return false;
        width = le16(b, 18);
        height = le16(b, 20);
        bitsPerPixel = le16(b, 24);
    } else {
        if (infoSize < 16 || size < kFileHeader + 20) return false;
        width = qint32(le32(b, 18));
        height = qint32(le32(b, 22));
        bitsPerPixel = le16(b, 28);
        compression = infoSize >= 20 ? le32(b, 30) : kBiRgb;
    }
    if (pixelsAt > size) return false;
    switch (compression) {
    case kBiRgb:
    case kBiBitfields:
    case kBiAlphaBitfields: {
        const qint64 stride = (std::abs(width) * bitsPerPixel + 31) / 32 * 4;
        // Divided rather than multiplied: the header's numbers may be anything.
        return stride == 0 || std::abs(height) <= (size - pixelsAt) / stride;
    }
    case kBiRle8:
        return rleComplete(b, pixelsAt, false);
    case kBiRle4:
        return rleComplete(b, pixelsAt, true);
    default:
        return true; // embedded JPEG or PNG: the reader decides
    }
}

// Walks the marker segments to the scans; the entropy-coded data of a scan holds no marker
// but restart markers and stuffed 0xFF 0x00, so the first other marker after it ends the
// scan. Whole when the end-of-image marker follows a scan.
bool jpegComplete(const QByteArray& b)
{
    const qint64 size = b.size();
    qint64 at = 2;
    bool scanned = false;
    while (at < size) {
        if (byteAt(b, at) != 0xFF) { // stray bytes before a marker, as decoders allow
            ++at;
            continue;
        }
        while (at < size && byteAt(b, at) == 0xFF)
            ++at;
        if (at >= size) return false;
        const quint8 marker = byteAt(b, at++);
        if (marker == 0xD9) return scanned;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue; // no length
        if (at + 2 > size) return false;
        const qint64 length = be16(b, at);
        if (length < 2) return false;
        at += length;
        if (at > size) return false;
        if (marker != 0xDA) continue;
        scanned = true;
        // The scan's data: up to the next marker that is no restart marker.
        while (at + 1 < size) {
            if (byteAt(b, at) == 0xFF) {
                const quint8 next = byteAt(b, at + 1);
                if (next != 0x00 && next != 0xFF && !(next >= 0xD0 && next <= 0xD7)) break;
            }
            ++at;
        }
        if (at + 1 >= size) return false;
    }
    return false;
}

// Skips a chain of data sub-blocks; the offset behind its terminator, or -1 when it is cut.
qint64 skipSubBlocks(const QByteArray& b, qint64 at)
{
    const qint64 size = b.size();
    while (at < size) {
        const quint8 length = byteAt(b, at++);
        if (length == 0) return at;
        at += length;
    }
    return -1;
}

qint64 colourTableBytes(quint8 flags)
{
    return (flags & 0x80) != 0 ? 3 * (qint64(2) << (flags & 7)) : 0;
}

// The reader shows the first image: it is whole when its data blocks end in the file.
bool gifComplete(const QByteArray& b)
{
    const qint64 size = b.size();
    if (size < 13) return false;
    qint64 at = 13 + colourTableBytes(byteAt(b, 10));
    while (at < size) {
        const quint8 introducer = byteAt(b, at);
        if (introducer == 0x21) { // extension: label, then its sub-blocks
            at = skipSubBlocks(b, at + 2);
            if (at < 0) return false;
        } else if (introducer == 0x2C) { // image descriptor, colour table, code size, data
            if (at + 10 > size) return false;
            at += 10 + colourTableBytes(byteAt(b, at + 9)) + 1;
            return skipSubBlocks(b, at) >= 0;
        } else {
            return introducer == 0x3B; // trailer without an image: the reader refuses it
        }
    }
    return false;
}

} // namespace

bool pictureDataComplete(const QByteArray& bytes)
{
    if (bytes.startsWith("BM")) return bmpComplete(bytes);
    if (bytes.startsWith("\xFF\xD8")) return jpegComplete(bytes);
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")) return gifComplete(bytes);
    return true;
}
