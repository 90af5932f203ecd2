#pragma once
// The editor's table of stops over a RouteDocument: name, the sign check of the name, ticket
// number, then the fare positions up to shownFarePositions. Every change is an undoable step of
// the document.

#include <QAbstractTableModel>

class RouteDocument;

class StopTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NameColumn = 0, CheckColumn = 1, TicketColumn = 2, FirstFareColumn = 3 };

    explicit StopTableModel(RouteDocument& document, QObject* parent = nullptr);

    // The options' prefix mode, which decides whether the sign shows "次は" before a name.
    void setPrefixMode(int mode);

    // A name being typed in a row, not yet committed: the sign check shows it until it is cleared.
    void setDraftName(int row, const QString& name);
    void clearDraftName();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The fare position of a column (0 for the other columns), and back.
    static int farePosition(int column)
    {
        return column >= FirstFareColumn ? column - FirstFareColumn + 1 : 0;
    }
    static int fareColumn(int position) { return position + FirstFareColumn - 1; }

private:
    void follow();

    RouteDocument& m_document;
    int m_prefixMode = 0;
    int m_draftRow = -1;
    QString m_draftName;
    int m_rows = 0;
    int m_columns = 0;
};
