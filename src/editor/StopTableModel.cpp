/*
 * Presents a RouteDocument's stops as an editable table without keeping a copy of them. Cells are
 * read from the document on request, and an edit goes back through RouteDocument::edit under a
 * step name. The document's changed signal runs follow, which tells the views what to refresh.
 * Apart from the prefix mode and a name being typed, the model remembers only the row and column
 * counts it last announced, and follow compares the document against these.
 */
#include "editor/StopTableModel.h"

#include "editor/RouteDocument.h"
#include "editor/RouteEdits.h"
#include "editor/StopNameCheck.h"

#include <QColor>
#include <limits>

namespace {

// A whole number that fits 16 bits; nullopt otherwise.
std::optional<qint16> number(const QVariant& value)
{
    // toInt also fails for an empty text, so a cleared cell is refused rather than stored as 0.
    // The range is tested while the value is still an int: 40000 gives nullopt instead of wrapping
    // to -25536.
    bool ok = false;
    const int v = value.toString().trimmed().toInt(&ok);
    if (!ok || v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(v);
}

} // namespace

// The two counts are computed from m_document while the members are initialised, so m_document has
// to stay declared before m_rows and m_columns.
StopTableModel::StopTableModel(RouteDocument& document, QObject* parent)
    : QAbstractTableModel(parent)
    , m_document(document)
    , m_rows(rowCount())
    , m_columns(columnCount())
{
    connect(&m_document, &RouteDocument::changed, this, &StopTableModel::follow);
}

void StopTableModel::setPrefixMode(int mode)
{
    m_prefixMode = mode;
    if (m_rows > 0) emit dataChanged(index(0, CheckColumn), index(m_rows - 1, CheckColumn));
}

void StopTableModel::setDraftName(int row, const QString& name)
{
    if (row < 0 || row >= rowCount()) return;
    const int before = m_draftRow;
    m_draftRow = row;
    m_draftName = name;
    // The row that held the draft before goes back to its stored name, so its check cell is
    // refreshed too. Stops may have been removed since, hence the test against rowCount.
    if (before >= 0 && before != row && before < rowCount())
        emit dataChanged(index(before, CheckColumn), index(before, CheckColumn));
    emit dataChanged(index(row, CheckColumn), index(row, CheckColumn));
}

void StopTableModel::clearDraftName()
{
    const int row = m_draftRow;
    m_draftRow = -1;
    m_draftName.clear();
    if (row >= 0 && row < rowCount()) emit dataChanged(index(row, CheckColumn), index(row, CheckColumn));
}

int StopTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_document.data().stops.size());
}

int StopTableModel::columnCount(const QModelIndex& parent) const
{
    // The width depends on the data: with ticket numbers up to 12 and no fare above position 12
    // there are 3 + 12 = 15 columns. An edit of one fare or ticket number can therefore add or
    // remove columns. Each call goes through the stops again.
    return parent.isValid() ? 0 : FirstFareColumn + routeedits::shownFarePositions(m_document.data().stops);
}

QVariant StopTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const FareRow& stop = m_document.data().stops[std::size_t(index.row())];
    const int column = index.column();
    if (column == CheckColumn) {
        // The draft replaces the stored name for this column alone; the name column goes on
        // showing what the document holds.
        const QString& name = index.row() == m_draftRow ? m_draftName : stop.stopName;
        const StopNameCheck check = checkStopName(name, stopShowsPrefix(index.row() + 1, m_prefixMode));
        switch (role) {
        case Qt::DisplayRole:
            return check.summary();
        case Qt::ToolTipRole:
            return QStringLiteral("Shift_JIS で %1 バイト、表示器で %2 マス%3")
                .arg(check.bytes)
                .arg(check.cells)
                .arg(check.scrolls ? QStringLiteral("（長いので流れます）") : QString());
        case Qt::ForegroundRole:
            if (!check.encodable) return QColor(0xC0, 0, 0);
            // An invalid QVariant leaves the text colour to the view.
            return check.scrolls ? QColor(0x80, 0x50, 0) : QVariant();
        default:
            return {};
        }
    }
    // A long name is cut off in its cell: its tool tip shows it whole.
    if (role == Qt::ToolTipRole && column == NameColumn && !stop.stopName.isEmpty()) return stop.stopName;
    if (role != Qt::DisplayRole && role != Qt::EditRole) {
        if (role == Qt::TextAlignmentRole && column != NameColumn)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    if (column == NameColumn) return stop.stopName;
    if (column == TicketColumn) return int(stop.ticketNumber);
    return int(stop.fare(farePosition(column)));
}

// No dataChanged is emitted here. The views hear of an edit through follow, when the document
// signals the change, which covers undo and the fare helpers in the same way.
bool StopTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount()
        || index.column() == CheckColumn)
        return false;
    const auto row = std::size_t(index.row());
    const int column = index.column();
    if (column == NameColumn) {
        const QString name = value.toString();
        m_document.edit(QStringLiteral("停留所名"), [&](RouteData& d) {
            d.stops[row].stopName = name;
            return true;
        });
        return true;
    }
    const std::optional<qint16> v = number(value);
    if (!v) return false;
    if (column == TicketColumn) {
        m_document.edit(QStringLiteral("整理券番号"), [&](RouteData& d) {
            d.stops[row].ticketNumber = *v;
            return true;
        });
    } else {
        // The position is fixed before the edit, from the column the index had when the value was
        // entered.
        const int position = farePosition(column);
        m_document.edit(QStringLiteral("運賃"), [&](RouteData& d) {
            d.stops[row].setFare(position, *v);
            return true;
        });
    }
    return true;
}

Qt::ItemFlags StopTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return index.column() == CheckColumn ? base : base | Qt::ItemIsEditable;
}

QVariant StopTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::ToolTipRole && orientation == Qt::Horizontal && section >= FirstFareColumn)
        return QStringLiteral("整理券番号 %1 の運賃").arg(farePosition(section));
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical) return section + 1;
    switch (section) {
    case NameColumn:
        return QStringLiteral("停留所名");
    case CheckColumn:
        return QStringLiteral("表示");
    case TicketColumn:
        return QStringLiteral("整理券");
    default:
        return QString::number(farePosition(section));
    }
}

void StopTableModel::follow()
{
    const int rows = rowCount();
    const int columns = columnCount();
    // A different shape needs a reset, because the signal does not say which rows or columns came
    // or went. Raising the highest ticket number from 4 to 5 is enough when no fare lies above
    // position 4. Views drop their selection and current cell on a reset, so an edit that keeps
    // the shape takes the gentler path below.
    if (rows != m_rows || columns != m_columns) {
        beginResetModel();
        m_rows = rows;
        m_columns = columns;
        endResetModel();
        return;
    }
    if (rows > 0) emit dataChanged(index(0, 0), index(rows - 1, columns - 1));
}
