/*
 * Measures a stop name against Shift_JIS and the sign's layout. A name that cannot be encoded is
 * still measured, but summary reports the offending character first, then a name without cells,
 * and only then the cell count.
 */
#include "editor/StopNameCheck.h"

#include "platform/ByteStrings.h"
#include "platform/Cp932.h"
#include "stopname/StopNameLayout.h"

QString StopNameCheck::summary() const
{
    if (!encodable) return QStringLiteral("Shift_JIS にない文字「%1」").arg(unencodable);
    if (cells == 0) return QStringLiteral("名前なし");
    const QString shown = QStringLiteral("%1マス").arg(cells);
    return scrolls ? shown + QStringLiteral("・スクロール") : shown;
}

StopNameCheck checkStopName(const QString& name, bool prefixed)
{
    StopNameCheck check;
    const qsizetype bad = cp932::firstUnencodable(name);
    if (bad >= 0) {
        check.encodable = false;
        // A character beyond U+FFFF takes two UTF-16 units, so both are copied for the message to
        // show it whole.
        const bool pair = name.at(bad).isHighSurrogate() && bad + 1 < name.size();
        check.unencodable = name.mid(bad, pair ? 2 : 1);
    }
    check.bytes = cp932ByteLength(name);
    check.cells = qint32(stopname::cells(name).size());
    check.scrolls = stopname::layout(check.bytes, prefixed, check.cells).scrolls;
    return check;
}

bool stopShowsPrefix(int row, int prefixMode)
{
    return row > 1 && (prefixMode == 1 || prefixMode == 2);
}
