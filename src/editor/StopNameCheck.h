#pragma once
// The editor's live check of a stop name: whether it has a Shift_JIS form (the fare file and
// the sign need one), and how the sign will lay it out: its cells and whether it scrolls.

#include <QString>
#include <QtGlobal>

struct StopNameCheck {
    bool encodable = true;
    QString unencodable; // the first character without a Shift_JIS form
    qint32 bytes = 0; // the name's Shift_JIS byte count
    qint32 cells = 0; // cells of two bytes on the sign
    bool scrolls = false; // too long for the sign's window: it scrolls

    // What the table shows: "4マス", "14マス・スクロール", "Shift_JIS にない文字「…」".
    QString summary() const;
};

// The name as the sign shows it at a stop: prefixed with "次は" when prefixed is true (the
// options' prefix mode 1 or 2, at every stop but the first).
StopNameCheck checkStopName(const QString& name, bool prefixed);

// Whether the sign shows "次は" before the name of stop row (1-based) under the options'
// prefix mode, as the board draws it.
bool stopShowsPrefix(int row, int prefixMode);
