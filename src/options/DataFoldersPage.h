#pragma once
// The options page of the data folders: where the fare-data files and the announcement data
// are, each with a folder picker and a button that opens the folder in the file browser.

#include <QGroupBox>
#include <array>

class OptionStore;
class OptionPickers;
class SchemaBinder;
class QLineEdit;
class QPushButton;

class DataFoldersPage : public QGroupBox {
    Q_OBJECT
public:
    // The folders by index: the fare data, then the announcement data.
    static constexpr int kFareFolder = 0;
    static constexpr int kAnnouncementFolder = 1;

    DataFoldersPage(OptionStore& store, OptionPickers& pickers, QWidget* parent = nullptr);

    // Shows the store's folders; runs on every OptionStore::changed.
    void syncFromStore();

    QLineEdit* folderEdit(int folder) const { return m_folderEdits[folder]; }
    QPushButton* folderPickButton(int folder) const { return m_folderPickButtons[folder]; }
    QPushButton* folderOpenButton(int folder) const { return m_folderOpenButtons[folder]; }
    QPushButton* routeEditorButton() const { return m_routeEditorButton; }
    QPushButton* gtfsImportButton() const { return m_gtfsImportButton; }

signals:
    // "路線エディタ…": the routes in these folders are to be edited.
    void routeEditorRequested();
    // "GTFS-JP から取り込む...": the composition root opens the import window.
    void gtfsImportRequested();

private:
    OptionStore& m_store;
    OptionPickers& m_pickers;
    SchemaBinder* m_binder;
    std::array<QLineEdit*, 2> m_folderEdits {};
    std::array<QPushButton*, 2> m_folderPickButtons {};
    std::array<QPushButton*, 2> m_folderOpenButtons {};
    QPushButton* m_routeEditorButton = nullptr;
    QPushButton* m_gtfsImportButton = nullptr;
};
