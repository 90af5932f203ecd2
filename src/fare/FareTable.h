#pragma once
// The fare table of the route that is set: 301 rows of stop name, ticket number and 150 fares.
// Rows are numbered 1..301; only the first rowCount rows belong to the route, the rows behind
// them are empty after every successful load.

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <array>

struct FareRow {
    static constexpr int kFares = 150;

    QString stopName;
    qint16 ticketNumber = 0;
    std::array<qint16, kFares> fares {}; // fares[0] is fare position 1

    // fares position k (1..150); 0 outside that range.
    qint16 fare(int k) const { return k >= 1 && k <= kFares ? fares[std::size_t(k - 1)] : qint16(0); }
    void setFare(int k, qint16 v)
    {
        if (k >= 1 && k <= kFares) fares[std::size_t(k - 1)] = v;
    }
    bool isEmpty() const;
    bool operator==(const FareRow&) const = default;
};

// What setCell reports back instead of storing.
enum class CellError {
    None,
    Subscript, // row outside 1..301 or column outside 1..152
    Overflow, // a number that does not fit 16 bits (columns 2..152)
    Type, // a value that is not a number (columns 2..152)
};

// The error's description as the operator sees it.
QString cellErrorText(CellError error);

class FareTable {
public:
    static constexpr int kRows = 301;
    static constexpr int kColumns = 152; // 1 name, 2 ticket number, 3..152 fares 1..150

    FareTable() = default;

    // Every row: empty name, ticket number 0, all fares 0.
    void clear();

    // Stores one cell: column 1 the value as text into stopName, column 2 as a 16-bit number into
    // ticketNumber, columns 3..152 into fares(col - 2). Nothing is stored on an error.
    [[nodiscard]] CellError setCell(int row, int col, const QVariant& value);

    // Row n (1..301). Outside that range an empty row is returned.
    const FareRow& row(int n) const;
    FareRow& row(int n);
    static bool validRow(int n) { return n >= 1 && n <= kRows; }

    bool operator==(const FareTable& other) const { return m_rows == other.m_rows; }

private:
    std::array<FareRow, kRows> m_rows {};
    FareRow m_outside; // handed out for a row outside 1..301; reset on each call
};
