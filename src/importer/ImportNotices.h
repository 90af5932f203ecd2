#pragma once
// What an import leaves unsure, in the Japanese the program speaks: one text per notice of
// gtfs::importPattern.

#include "Gtfs.h"

#include <QString>
#include <QStringList>

// ambiguousHigh: whether the highest of two prices is written (so that the text names the other
// choice).
QString noticeText(const gtfs::ImportNotice& notice, bool ambiguousHigh);
QStringList noticeTexts(const gtfs::Import& im, bool ambiguousHigh);
