#pragma once
// The settings file (*.in4) as bytes: a pure writer and reader of the layout the settings
// schema lists, no widgets, no files. Little-endian, no padding, no signature; 320 bytes when
// every text is empty.
//
// A text is a 16-bit byte count and that many bytes. A text with a CP932 form is stored in it,
// exactly as Windows writes it. One without (a folder name in another script) is stored as
// EF BB BF and its UTF-8 bytes: no CP932 text starts with EF, so the reader tells the two
// apart and the text reads back unchanged.

#include "settings/SettingsImage.h"
#include "settings/SettingsSchema.h"

#include <QByteArray>
#include <QByteArrayView>

namespace settingsfile {

constexpr qsizetype kEmptyFileSize = 320; // the file's size when every text is empty
constexpr qsizetype kMaxTextBytes = 65535;

// A text as stored (without its count). lossy is set when the text had neither form within
// kMaxTextBytes and was cut (only text far beyond any path's length).
QByteArray encodeText(const QString& text, bool* lossy = nullptr);
QString decodeText(QByteArrayView bytes);

// The whole file. lossy as for encodeText, for any of its texts.
QByteArray write(const SettingsImage& image, bool* lossy = nullptr);

struct ReadResult {
    SettingsImage image;
    // False when the bytes ended before the last field: the fields behind the end are zero
    // (numbers) or empty (texts), a field cut by the end keeps the bytes that are there.
    bool complete = false;
};
// Never fails; reads every field of the schema, so exactly twelve digit entries whatever the
// count before them says. Bytes after the last field are ignored.
ReadResult read(QByteArrayView bytes);

} // namespace settingsfile
