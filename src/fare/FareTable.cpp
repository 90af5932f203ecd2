/*
 * Holds the rows of the current route behind 1-based row and column numbers and checks each
 * access. setCell converts and range-checks a value before storing it, and reports a CellError
 * that cellErrorText turns into the operator's message.
 */
#include "fare/FareTable.h"

bool FareRow::isEmpty() const
{
    if (!stopName.isEmpty() || ticketNumber != 0) return false;
    for (qint16 v : fares) {
        if (v != 0) return false;
    }
    return true;
}

QString cellErrorText(CellError error)
{
    switch (error) {
    case CellError::None:
        return {};
    case CellError::Subscript:
        return QStringLiteral("インデックスが有効範囲にありません。");
    case CellError::Overflow:
        return QStringLiteral("オーバーフローしました。");
    case CellError::Type:
        return QStringLiteral("型が一致しません。");
    }
    return {};
}

void FareTable::clear()
{
    for (FareRow& r : m_rows)
        r = FareRow {};
}

CellError FareTable::setCell(int row, int col, const QVariant& value)
{
    if (!validRow(row) || col < 1 || col > kColumns) return CellError::Subscript;
    FareRow& r = m_rows[std::size_t(row - 1)];
    // A name takes whatever text the value converts to, so column 1 has no type or overflow error.
    if (col == 1) {
        r.stopName = value.toString();
        return CellError::None;
    }
    bool ok = false;
    const qlonglong v = value.toLongLong(&ok);
    if (!ok) return CellError::Type;
    if (v < -32768 || v > 32767) return CellError::Overflow;
    if (col == 2)
        r.ticketNumber = qint16(v);
    else
        r.fares[std::size_t(col - 3)] = qint16(v);
    return CellError::None;
}

const FareRow& FareTable::row(int n) const
{
    if (validRow(n)) return m_rows[std::size_t(n - 1)];
    static const FareRow empty;
    return empty;
}

FareRow& FareTable::row(int n)
{
    if (validRow(n)) return m_rows[std::size_t(n - 1)];
    // Reset on each call, so writes made through an earlier outside reference are not read back.
    m_outside = FareRow {};
    return m_outside;
}
