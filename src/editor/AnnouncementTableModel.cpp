/*
 * Shows the document's lines as a table and turns cell edits into document edits. It keeps no copy
 * of the lines: data and rowCount read the document each time, and setData writes through its edit
 * function under a label for each kind of change. The way back to the views is the document's
 * changed signal, which follow turns into a model reset or a dataChanged. Only the readings and
 * the last announced row count are held here.
 */
#include "editor/AnnouncementTableModel.h"

#include "editor/AnnouncementWriter.h"
#include "editor/RouteDocument.h"

#include <QColor>
#include <limits>

// m_rows is filled by rowCount, which reads m_document, so m_document must stay declared before
// m_rows.
AnnouncementTableModel::AnnouncementTableModel(RouteDocument& document, QObject* parent)
    : QAbstractTableModel(parent)
    , m_document(document)
    , m_rows(rowCount())
{
    connect(&m_document, &RouteDocument::changed, this, &AnnouncementTableModel::follow);
}

void AnnouncementTableModel::setReading(std::function<QString(const QString&)> reading)
{
    m_reading = std::move(reading);
    // The kept answers came from the previous callback and would otherwise go on being shown.
    m_readings.clear();
    if (m_rows > 0) emit dataChanged(index(0, ReadingColumn), index(m_rows - 1, ReadingColumn));
}

int AnnouncementTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_document.data().lines.size());
}

int AnnouncementTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString AnnouncementTableModel::readingOf(const QString& text) const
{
    // Answers are kept by text, not by row: two lines with the same text ask the callback once,
    // and moving a line needs no new call. Entries of texts no longer in use stay until setReading
    // clears them.
    if (!m_reading || text.isEmpty()) return {};
    const auto found = m_readings.constFind(text);
    if (found != m_readings.constEnd()) return *found;
    return *m_readings.insert(text, m_reading(text));
}

QVariant AnnouncementTableModel::data(const QModelIndex& index, int role) const
{
    // The row is checked against the document itself, because the document can have lost lines
    // before follow has reset the model.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const AnnouncementRow& line = m_document.data().lines.at(index.row());
    switch (index.column()) {
    case TextColumn: {
        // This is the same check fileBytes makes before writing, so a text shown in red is one
        // that would stop the file from being written.
        const QString problem = announcementwriter::problemOf(line.speechText);
        if (role == Qt::DisplayRole || role == Qt::EditRole) return line.speechText;
        // A long text is cut off in its cell: its tool tip shows it whole, and what is wrong.
        if (role == Qt::ToolTipRole && !problem.isEmpty())
            return line.speechText.isEmpty() ? problem
                                             : QStringLiteral("%1\n%2").arg(line.speechText, problem);
        if (role == Qt::ToolTipRole && !line.speechText.isEmpty()) return line.speechText;
        if (role == Qt::ForegroundRole && !problem.isEmpty()) return QColor(0xC0, 0, 0);
        return {};
    }
    case StepColumn:
        // Only 1 counts as checked. A flag of 5 shows an empty check box with the number 5 beside
        // it.
        if (role == Qt::CheckStateRole) return line.stepFlag == 1 ? Qt::Checked : Qt::Unchecked;
        // A value other than 0 and 1 (which steps nothing) is shown as it is.
        if (role == Qt::DisplayRole && line.stepFlag != 0 && line.stepFlag != 1) return int(line.stepFlag);
        return {};
    case ChimeColumn:
        if (role == Qt::DisplayRole || role == Qt::EditRole) return int(line.chimeFlag);
        if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case ReadingColumn:
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
            const QString reading = readingOf(line.speechText);
            // An empty reading gives the tool tip an invalid value, so none appears, while the
            // cell itself gets an empty text.
            return role == Qt::ToolTipRole && reading.isEmpty() ? QVariant() : QVariant(reading);
        }
        return {};
    default:
        return {};
    }
}

// No dataChanged is emitted here; views learn of an edit through the document's changed signal and
// follow. True means that the value was passed to the document, even if it equals the old one.
bool AnnouncementTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= rowCount()) return false;
    const qsizetype row = index.row();
    switch (index.column()) {
    case TextColumn: {
        if (role != Qt::EditRole) return false;
        const QString text = value.toString();
        // A text with a problem is stored all the same, so that the user can keep typing and
        // correct it later; data marks it in red.
        m_document.edit(QStringLiteral("放送文"), [&](RouteData& d) {
            d.lines[row].speechText = text;
            return true;
        });
        return true;
    }
    case StepColumn: {
        if (role != Qt::CheckStateRole) return false;
        // Anything but a full check becomes 0, so toggling a line whose flag was 5 replaces that
        // number with 1 or 0.
        const qint16 flag = value.toInt() == Qt::Checked ? 1 : 0;
        m_document.edit(QStringLiteral("送りフラグ"), [&](RouteData& d) {
            d.lines[row].stepFlag = flag;
            return true;
        });
        return true;
    }
    case ChimeColumn: {
        if (role != Qt::EditRole) return false;
        bool ok = false;
        // Parsed as int first so that the range can be tested before narrowing: " 2 " gives 2,
        // while "40000", "1.5" and an empty entry are refused and the old flag stays. Numbers
        // outside 1 to 3 are accepted.
        const int v = value.toString().trimmed().toInt(&ok);
        if (!ok || v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max())
            return false;
        m_document.edit(QStringLiteral("チャイムフラグ"), [&](RouteData& d) {
            d.lines[row].chimeFlag = qint16(v);
            return true;
        });
        return true;
    }
    default:
        return false;
    }
}

Qt::ItemFlags AnnouncementTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    switch (index.column()) {
    case TextColumn:
    case ChimeColumn:
        return base | Qt::ItemIsEditable;
    case StepColumn:
        return base | Qt::ItemIsUserCheckable;
    // The reading and listen columns can be selected but not edited.
    default:
        return base;
    }
}

QVariant AnnouncementTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::ToolTipRole && orientation == Qt::Horizontal) {
        if (section == StepColumn) return QStringLiteral("この放送で運賃表示も次の停留所へ送ります");
        if (section == ChimeColumn) return QStringLiteral("放送前のサウンド 1～3（それ以外は鳴りません）");
    }
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    // Rows are numbered from 1 for the user, so row 0 shows 1.
    if (orientation == Qt::Vertical) return section + 1;
    switch (section) {
    case TextColumn:
        return QStringLiteral("放送文");
    case StepColumn:
        return QStringLiteral("送り");
    case ChimeColumn:
        return QStringLiteral("チャイム");
    case ReadingColumn:
        return QStringLiteral("読み");
    case ListenColumn:
        return QStringLiteral("試聴");
    default:
        return {};
    }
}

void AnnouncementTableModel::follow()
{
    // The document has already changed when this runs, so rows can't be announced as inserted or
    // removed beforehand. A new count therefore resets the model, which costs the views their
    // selection. With an equal count, even if one line was removed and another added, all cells
    // are announced as changed and the selection stays.
    const int rows = rowCount();
    if (rows != m_rows) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
        return;
    }
    // With no rows there is no valid index to announce.
    if (rows > 0) emit dataChanged(index(0, 0), index(rows - 1, ColumnCount - 1));
}
