#pragma once
// The bytes of an announcement file (<route>tp.csv) as its reader takes them: one line per row,
// text, step flag and chime flag separated by commas, Shift_JIS, every line ending in CR LF. A
// text is put in double quotes only where the reader needs them: when it holds a comma or
// begins or ends with a blank.

#include "sound/AnnouncementFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace announcementwriter {

// Why a text cannot be written so that it reads back the same; empty when it can. The reader
// has no escape for a quote inside quotes and ends a field at every line end.
QString problemOf(const QString& text);

// The file's bytes; nullopt when a row's text cannot be written (*badRow: its 0-based index,
// *why: problemOf its text).
std::optional<QByteArray> fileBytes(
    const QList<AnnouncementRow>& rows, int* badRow = nullptr, QString* why = nullptr);

} // namespace announcementwriter
