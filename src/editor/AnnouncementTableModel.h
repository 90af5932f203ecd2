#pragma once
// The editor's announcement lines over a RouteDocument: the text, the step flag (a check: 1
// steps the fares along), the chime flag (1 to 3 pick a sound), and the reading the speech
// will use, from a callback the program sets.

#include <QAbstractTableModel>
#include <QHash>
#include <functional>

class RouteDocument;

class AnnouncementTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        TextColumn = 0,
        StepColumn = 1,
        ChimeColumn = 2,
        ReadingColumn = 3,
        ListenColumn = 4,
        ColumnCount
    };

    explicit AnnouncementTableModel(RouteDocument& document, QObject* parent = nullptr);

    // How the speech reads a text; empty: the reading column stays empty.
    void setReading(std::function<QString(const QString&)> reading);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void follow();
    QString readingOf(const QString& text) const;

    RouteDocument& m_document;
    std::function<QString(const QString&)> m_reading;
    mutable QHash<QString, QString> m_readings; // the callback's answers, asked once per text
    int m_rows = 0;
};
