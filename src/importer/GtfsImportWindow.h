#pragma once
// The GTFS-JP import window (GTFS-JP 取り込み): choose a feed (a .zip or a folder), read it off
// the user-interface thread with its progress shown and a cancel, pick one of its stop patterns,
// a route number and the import's options, see what the import would warn about, and write the
// route into the folders of the options. The route written is reported by routeImported, which
// the composition root connects to the route editor.

#include "importer/FeedLoader.h"
#include "importer/FeedPatterns.h"
#include "importer/RouteImport.h"

#include <QDialog>
#include <memory>
#include <optional>
#include <vector>

class IDialogs;
class OptionStore;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;
class QVBoxLayout;

class GtfsImportWindow final : public QDialog {
    Q_OBJECT
public:
    // The pattern list's columns.
    enum Column {
        RouteColumn,
        HeadsignColumn,
        DirectionColumn,
        FirstStopColumn,
        LastStopColumn,
        StopsColumn,
        TripsColumn,
        IdColumn,
        ColumnCount
    };

    // store: where the files are written (its fare and announcement folders, read at the write);
    // dialogs (not owned): the file and folder pickers and the question before a route's files
    // are replaced.
    GtfsImportWindow(const OptionStore& store, IDialogs& dialogs, QWidget* parent = nullptr);
    ~GtfsImportWindow() override;

    // Reads the feed at path (what the feed box holds otherwise).
    void loadFeed(const QString& path);

    // The options of the import as the controls hold them.
    gtfs::ImportOptions importOptions() const;
    bool strict() const;
    // The pattern picked in the list, or nullptr.
    const gtfs::Pattern* selectedPattern() const;
    const std::vector<PatternSummary>& patterns() const { return m_patterns; }
    bool loading() const { return m_loader.running(); }
    // The import of the picked pattern with the options as they are (what 取り込む writes).
    const std::optional<gtfs::Import>& preview() const { return m_preview; }

    // Writes the picked pattern as the route number entered; true when written (routeImported
    // then follows). Says why not in the status line otherwise.
    bool writeRoute();

    // The controls, for the tests and for screen readers' names.
    QLineEdit* feedEdit() const { return m_feedEdit; }
    QPushButton* readButton() const { return m_readButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QProgressBar* progressBar() const { return m_progress; }
    QTreeWidget* patternList() const { return m_patternList; }
    QLineEdit* routeNumberEdit() const { return m_routeNumber; }
    QComboBox* firstTicketBox() const { return m_firstTicket; }
    QComboBox* ticketsBox() const { return m_tickets; }
    QComboBox* ambiguousFareBox() const { return m_ambiguousFare; }
    QCheckBox* strictBox() const { return m_strict; }
    QCheckBox* englishBox() const { return m_english; }
    QPlainTextEdit* warningsBox() const { return m_warnings; }
    QLabel* statusLabel() const { return m_status; }
    QLabel* targetLabel() const { return m_target; }
    QPushButton* importButton() const { return m_importButton; }

signals:
    // A route was written; the editor opens it.
    void routeImported(const ImportedRoute& route);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;

private:
    // The window's parts, made and laid out from the top down, then their signals connected.
    QGroupBox* feedFrame();
    void addPatternList(QVBoxLayout* main);
    QHBoxLayout* optionsAndWarnings();
    void addStateAndButtons(QVBoxLayout* main);
    void connectControls();
    void chooseArchive();
    void chooseFolder();
    void fitColumns();
    void onLoaded(std::shared_ptr<const gtfs::Feed> feed);
    void onFailed(const QString& message);
    void onCancelled();
    void showProgress();
    void setLoading(bool loading);
    void fillPatterns();
    void updatePreview();
    void updateTarget();

    const OptionStore& m_store;
    IDialogs& m_dialogs;
    FeedLoader m_loader;
    std::shared_ptr<const gtfs::Feed> m_feed;
    std::vector<PatternSummary> m_patterns;
    std::optional<gtfs::Import> m_preview;

    QLineEdit* m_feedEdit = nullptr;
    QPushButton* m_archiveButton = nullptr;
    QPushButton* m_folderButton = nullptr;
    QPushButton* m_readButton = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QTimer* m_progressTimer = nullptr;
    QTreeWidget* m_patternList = nullptr;
    QLineEdit* m_routeNumber = nullptr;
    QComboBox* m_firstTicket = nullptr;
    QComboBox* m_tickets = nullptr;
    QComboBox* m_ambiguousFare = nullptr;
    QCheckBox* m_strict = nullptr;
    QCheckBox* m_english = nullptr;
    QPlainTextEdit* m_warnings = nullptr;
    QLabel* m_target = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_importButton = nullptr;
    QPushButton* m_closeButton = nullptr;
};
