/*
 * Turns a property value into the string that the digit faces draw. prepareText sorts the variant
 * into unset, number or text, applies the zero rule, then pads with zeros and finally adds the
 * shift as trailing spaces. fitPanel or fitPreview cuts that string to the available positions,
 * counting from the right. toGlyphs comes last and swaps the spaces for the blank glyph. The
 * functions keep no state, so the result depends only on the arguments.
 */
#include "digits/DigitText.h"

#include <QLocale>
#include <QMetaType>
#include <cmath>
#include <limits>

namespace digits {

QString fontFamilyForStyle(qint16 digitStyle)
{
    switch (digitStyle) {
    case 1:
        return QStringLiteral("Q_DegitB");
    case 2:
        return QStringLiteral("Q_DegitC");
    default:
        return QStringLiteral("Q_DegitA");
    }
}

namespace {

bool isIntegral(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFloating(int typeId)
{
    return typeId == QMetaType::Double || typeId == QMetaType::Float;
}

// The working copy of a value during preparation.
struct Work {
    // Unset is kept apart from Text because it compares equal to 0 and also counts as empty, while
    // an empty text is no number at all.
    enum Kind { Unset, Number, Text } kind = Unset;
    bool integral = true; // for Number
    qint64 i = 0;
    double d = 0;
    QString text;

    static Work number(qint64 n)
    {
        Work w;
        w.kind = Number;
        w.i = n;
        // The double serves the comparisons with 0 and -1; it rounds beyond 2^53, so printing an
        // integral number uses i instead.
        w.d = double(n);
        return w;
    }
    static Work textOf(const QString& t)
    {
        Work w;
        w.kind = Text;
        w.text = t;
        return w;
    }
    static Work emptyText() { return textOf(QString()); }
};

Work fromVariant(const QVariant& v)
{
    if (!v.isValid()) return Work {};
    const int id = v.metaType().id();
    if (isIntegral(id)) {
        if (id == QMetaType::ULongLong || id == QMetaType::ULong) {
            const qulonglong u = v.toULongLong();
            // An unsigned value above the qint64 maximum, such as 2^63, does not fit in i and is
            // carried as a double, giving up its last digits.
            if (u > qulonglong(std::numeric_limits<qint64>::max())) {
                Work w;
                w.kind = Work::Number;
                w.integral = false;
                w.d = double(u);
                return w;
            }
        }
        return Work::number(v.toLongLong());
    }
    if (isFloating(id)) {
        Work w;
        w.kind = Work::Number;
        w.integral = false;
        w.d = v.toDouble();
        return w;
    }
    // Every other type goes through its string form; a bool lands here too and becomes "true" or
    // "false", which is not numeric.
    return Work::textOf(v.toString());
}

// The value as a number for the comparisons with 0 and -1, when it has one.
bool numericValue(const Work& w, double* out)
{
    switch (w.kind) {
    case Work::Unset:
        *out = 0;
        return true;
    case Work::Number:
        *out = w.d;
        return true;
    case Work::Text:
        return textReadsAsNumber(w.text, out);
    }
    return false;
}

bool equals(const Work& w, double n)
{
    double d = 0;
    return numericValue(w, &d) && d == n;
}

bool isEmptyText(const Work& w)
{
    return w.kind == Work::Unset || (w.kind == Work::Text && w.text.isEmpty());
}

// Plain decimal form: no exponent, no thousands separators, shortest digits that read back.
QString plainNumber(const Work& w)
{
    if (w.integral) return QString::number(w.i);
    if (!std::isfinite(w.d)) return QString::number(w.d);
    QString s = QString::number(w.d, 'f', QLocale::FloatingPointShortest);
    // Negative zero would otherwise show a minus sign.
    if (s == u"-0") s = QStringLiteral("0");
    return s;
}

QString zeroPadded(qint64 n, int digits)
{
    // The negation is done in unsigned arithmetic, because the lowest qint64 has no positive
    // counterpart and negating it directly would overflow.
    const quint64 mag = n < 0 ? quint64(0) - quint64(n) : quint64(n);
    QString body = QString::number(mag);
    // The minus sign is not counted in digits: -5 with 3 digits gives "-005", which is four
    // characters.
    if (body.size() < digits) body.prepend(QString(digits - body.size(), QLatin1Char('0')));
    return n < 0 ? QLatin1Char('-') + body : body;
}

// The number with at least digits digits, zeros added on the left. A fraction is rounded half
// away from zero; a magnitude beyond 64 bits keeps its plain form.
QString withLeadingZeros(const Work& w, double d, int digits)
{
    // Integers skip the rounding through double, so large ones keep all their digits.
    if (w.kind == Work::Number && w.integral) return zeroPadded(w.i, digits);
    const double r = std::round(d);
    // The bound lies just under 2^63, so the cast below stays in range. Written as a negated "less
    // than", the test also catches NaN, for which every comparison is false.
    if (!(std::fabs(r) < 9.2e18)) {
        Work big;
        big.kind = Work::Number;
        big.integral = false;
        big.d = r;
        return plainNumber(big);
    }
    return zeroPadded(qint64(r), digits);
}

} // namespace

bool isNumberValue(const QVariant& v)
{
    if (!v.isValid()) return false;
    const int id = v.metaType().id();
    return isIntegral(id) || isFloating(id);
}

// Accepts an optional sign, digits with at most one '.', and an optional exponent; spaces around
// the text are ignored. number may be null when only the answer matters, and it is left untouched
// when the text is rejected.
bool textReadsAsNumber(const QString& text, double* number)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
    qsizetype digits = 0;
    while (i < n && t[i] >= u'0' && t[i] <= u'9') {
        ++i;
        ++digits;
    }
    if (i < n && t[i] == u'.') {
        ++i;
        while (i < n && t[i] >= u'0' && t[i] <= u'9') {
            ++i;
            ++digits;
        }
    }
    // Digits on both sides of the '.' are counted together, so "5." and ".5" pass while "", "-"
    // and "." do not.
    if (digits == 0) return false;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
        qsizetype expDigits = 0;
        while (i < n && t[i] >= u'0' && t[i] <= u'9') {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0) return false;
    }
    // Leftover characters reject the whole text, so "12a" is not read as 12.
    if (i != n) return false;
    if (number) {
        bool ok = false;
        const double d = t.toDouble(&ok); // C locale
        *number = ok ? d : 0.0;
        if (!ok) // only an out-of-range exponent gets here
            *number = t.startsWith(u'-') ? -HUGE_VAL : HUGE_VAL;
    }
    return true;
}

QString prepareText(const QVariant& value, qint16 zeroMode, qint16 fillZero, qint16 shift)
{
    Work v = fromVariant(value);

    switch (zeroMode) {
    case 0:
        if (equals(v, 0) || isEmptyText(v)) v = Work::emptyText();
        break;
    case 1:
        if (equals(v, 0) || isEmptyText(v)) v = Work::number(0);
        break;
    case 2:
        // The -1 test and the 0 test must stay exclusive: as two separate ifs, the 0 made from -1
        // would be blanked at once by the second.
        if (equals(v, -1))
            v = Work::number(0);
        else if (equals(v, 0))
            v = Work::emptyText();
        break;
    case 3:
        if (equals(v, -1) || equals(v, 0) || isEmptyText(v)) v = Work::number(0);
        break;
    // Any other mode, negative ones included, leaves the value as it is.
    default:
        break;
    }

    QString s;
    double d = 0;
    // This is judged after the zero rule, so a value blanked there is no longer numeric and is not
    // padded back into zeros. Text such as "7" does count and can be padded.
    const bool numeric = v.kind == Work::Number || (v.kind == Work::Text && textReadsAsNumber(v.text, &d));
    if (v.kind == Work::Number) d = v.d;
    if (fillZero > 0 && numeric) {
        s = withLeadingZeros(v, d, fillZero);
    } else if (v.kind == Work::Number) {
        s = plainNumber(v);
    } else {
        // Text that is not padded keeps its exact spelling, so "007" stays "007".
        s = v.text; // unset becomes the empty text
    }

    // Each space fills one position on the right and pushes the digits left: 5 with fillZero 3 and
    // shift 1 gives "005 ", which fitPanel cuts to "05 " for 3 digits.
    if (shift >= 1) s.append(QString(shift, QLatin1Char(' ')));
    return s;
}

namespace {

// A '.' draws over the digit before it and takes no position of its own.
bool takesPosition(QChar c)
{
    return c != u'.';
}

// The tail of s that fills at most digitCount positions; *used gets the positions it fills.
QString lastPositions(const QString& s, int digitCount, int* used)
{
    int positions = 0;
    qsizetype start = s.size();
    // A '.' ahead of the kept positions belongs to a dropped digit.
    while (start > 0 && positions < digitCount) {
        // With 2 positions "12.5" keeps "2.5", as the '.' is passed without counting, while "1.25"
        // stops after "25" and leaves the '.' behind.
        if (takesPosition(s[start - 1])) ++positions;
        --start;
    }
    *used = positions;
    return s.mid(start);
}

} // namespace

QString fitPanel(const QString& s, int digitCount)
{
    if (digitCount <= 0) return QString();
    int used = 0;
    const QString tail = lastPositions(s, digitCount, &used);
    // used never exceeds digitCount, so the padding length cannot be negative.
    return QString(digitCount - used, QLatin1Char(' ')) + tail;
}

QString fitPreview(const QString& s, int digitCount)
{
    if (digitCount <= 0) return QString();
    int used = 0;
    return lastPositions(s, digitCount, &used);
}

QString toGlyphs(const QString& t)
{
    QString out = t;
    // In the DSEG faces '!' is a blank as wide as a digit, while a space is narrower and would put
    // the lit digits out of line with the unlit 8s.
    out.replace(QLatin1Char(' '), QLatin1Char('!'));
    return out;
}

QString eights(int digitCount)
{
    return digitCount > 0 ? QString(digitCount, QLatin1Char('8')) : QString();
}

} // namespace digits
