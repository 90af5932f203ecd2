#pragma once
// Where the cells of a stop name go on the sign's strip: a pure function of the name's length in
// CP932 bytes and of whether the "次は" prefix is shown. All values are pixels of the strip.

#include <QString>
#include <QStringList>
#include <QtGlobal>

struct StopNameLayout {
    qint32 byteLength = 0; // n: the name's CP932 byte count
    qint32 fullWidth = 0; // c = n div 2, the full-width character count of an all-full-width name
    qint32 cellCount = 0; // ceil(n / 2) cells of two bytes; the last one may hold a single byte
    qint32 stripLeft = 0; // where the strip is drawn: 0, or the frame's width for c >= 11
    qint32 stripWidth = 0;
    qint32 x0 = 0; // first cell
    qint32 pitch = 0; // distance between cells
    qint32 m = 0; // byte count with the prefix counted as two characters (four bytes)
    bool scrolls = false;

    qint32 cellX(qint32 index0) const { return x0 + index0 * pitch; }
};

namespace stopname {

constexpr qint32 kFrameWidth = 390; // the visible window of the sign
constexpr qint32 kStripHeight = 40;
constexpr qint32 kControlHeight = 39; // the control shows strip rows 1 to 39
constexpr qint32 kCellPitchLong = 39; // cells of long names overlap by one dot column
constexpr qint32 kPrefixWidth = 78; // "次" at 0 and "は" at 39

// A strip that scrolls is widened, where needed, so that its last cell is on it: a name with an odd
// byte count ends with a cell at x0 + c * p, beyond the c * p the fixed widths allow. cellCount is
// the number of cells drawn (see cells()); -1 means ceil(byteLength / 2).
// A name with more cells than c whose cells would not all show whole at the places for c (two on
// one spot, or the last one off the sign) is laid out as a name of cellCount full-width
// characters: places, strip width, m and scrolling as for 2 * cellCount bytes.
StopNameLayout layout(qint32 byteLength, bool prefix, qint32 cellCount = -1);

// The name cut into cells of two CP932 bytes: one full-width character, or two half-width ones.
// A cut never splits a double-byte character: a half-width character directly before a
// full-width one gets a cell of its own. Characters without a CP932 form come out as "?", as
// they do in the name's CP932 form.
QStringList cells(const QString& name);

// The code of the cell's first character in CP932 as a signed 16-bit number: lead * 256 + trail
// - 65536 for a double-byte character (negative), the byte value for a single byte; 0 for an
// empty cell.
qint32 firstCode(const QString& cell);

} // namespace stopname
