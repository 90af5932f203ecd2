#pragma once
// What an import leaves unsure, in the Japanese the program speaks: one text per notice of
// gtfs::importPattern; and the feed reader's and libzip's errors, which faredata gives in
// English, in Japanese for the import window.

#include "gtfs/Gtfs.h"

#include <QString>
#include <QStringList>

// ambiguousHigh: whether the highest of two prices is written (so that the text names the other
// choice).
QString noticeText(const gtfs::ImportNotice& notice, bool ambiguousHigh);
QStringList noticeTexts(const gtfs::Import& im, bool ambiguousHigh);

// A reader's error or warning as gtfs::FeedError::text() gives it ("stops.txt: line 3: empty
// stop_id"), in Japanese ("stops.txt の 3 行目: stop_id が空です"). A message it does not know is
// kept as it is, after the file and line in Japanese.
QString japaneseFeedText(const QString& text);
// libzip's description of why a .zip cannot be read ("Not a zip archive"), in Japanese.
QString japaneseZipText(const QString& text);
