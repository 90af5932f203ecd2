#include "stopname/StopNameLayout.h"

#include "platform/Cp932.h"

#include <algorithm>

namespace stopname {

namespace {

struct Placement {
    qint32 x0;
    qint32 pitch;
};

// First cell and pitch by the full-width count c (1 to 9; 10 and more use the last row). Without
// the prefix short names centre near x = 195, with it near x = 234, right of the prefix.
constexpr Placement kPlain[]
    = {{175, 0}, {97, 156}, {97, 78}, {58, 77}, {59, 58}, {39, 54}, {40, 45}, {19, 45}, {7, 42}, {0, 39}};
constexpr Placement kPrefixed[]
    = {{215, 0}, {156, 117}, {117, 97}, {97, 78}, {97, 58}, {78, 54}, {78, 45}, {78, 39}, {78, 39}, {78, 39}};

} // namespace

namespace {

StopNameLayout placeByLength(qint32 byteLength, bool prefix, qint32 cellCount)
{
    StopNameLayout l;
    l.byteLength = std::max<qint32>(byteLength, 0);
    l.fullWidth = l.byteLength / 2;
    l.cellCount = cellCount >= 0 ? cellCount : (l.byteLength + 1) / 2;
    const qint32 c = l.fullWidth;

    l.stripLeft = c < 11 ? 0 : kFrameWidth;
    l.stripWidth = kFrameWidth;
    l.m = (prefix && c >= 1) ? l.byteLength + 4 : l.byteLength;

    if (c >= 1) {
        const qint32 row = c < 10 ? c - 1 : 9;
        const Placement p = prefix ? kPrefixed[row] : kPlain[row];
        l.x0 = p.x0;
        l.pitch = p.pitch;
    }
    if (prefix && c >= 9)
        l.stripWidth = (l.m / 2) * kCellPitchLong;
    else if (!prefix && c >= 10)
        l.stripWidth = c * kCellPitchLong;

    l.scrolls = l.m / 2 > 10;
    if (l.scrolls) l.stripWidth = std::max(l.stripWidth, l.x0 + l.cellCount * l.pitch);
    return l;
}

// Whether every cell of a sign that stands still shows whole: no two cells on one spot and the
// last one starting no further right than the tenth cell at pitch 39.
bool cellsShowWhole(const StopNameLayout& l)
{
    if (l.scrolls || l.cellCount <= 1) return true;
    if (l.pitch == 0) return false;
    return l.cellX(l.cellCount - 1) <= kFrameWidth - kCellPitchLong;
}

} // namespace

StopNameLayout layout(qint32 byteLength, bool prefix, qint32 cellCount)
{
    const StopNameLayout byLength = placeByLength(byteLength, prefix, cellCount);
    // Half-width characters give a name more cells than full-width characters (c). Where the
    // places for c characters would then stack two cells or push the last one off the sign, the
    // name is placed as one of as many full-width characters as it has cells, and scrolls when
    // that is too long for the sign.
    if (byLength.cellCount <= byLength.fullWidth || cellsShowWhole(byLength)) return byLength;
    StopNameLayout l = placeByLength(2 * byLength.cellCount, prefix, byLength.cellCount);
    l.byteLength = byLength.byteLength;
    l.fullWidth = byLength.fullWidth;
    return l;
}

QStringList cells(const QString& name)
{
    QStringList out;
    QByteArray pending; // single bytes waiting for a partner
    const auto flush = [&] {
        if (!pending.isEmpty()) out.append(cp932::decode(pending));
        pending.clear();
    };
    for (qsizetype i = 0; i < name.size();) {
        const qsizetype len = (name.at(i).isHighSurrogate() && i + 1 < name.size()) ? 2 : 1;
        const QByteArray bytes = cp932::encodeLossy(QStringView(name).mid(i, len));
        i += len;
        if (bytes.size() >= 2) {
            flush();
            out.append(cp932::decode(bytes));
        } else {
            pending.append(bytes);
            if (pending.size() == 2) flush();
        }
    }
    flush();
    return out;
}

qint32 firstCode(const QString& cell)
{
    if (cell.isEmpty()) return 0;
    const qsizetype len = (cell.at(0).isHighSurrogate() && cell.size() > 1) ? 2 : 1;
    const QByteArray bytes = cp932::encodeLossy(QStringView(cell).first(len));
    if (bytes.isEmpty()) return 0;
    const auto b0 = quint8(bytes.at(0));
    if (bytes.size() == 1) return b0;
    return qint32(b0) * 256 + quint8(bytes.at(1)) - 65536;
}

} // namespace stopname
