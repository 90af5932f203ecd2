#pragma once
// The route editor ("路線エディタ"): a route's stops with their fares and its announcement lines
// side by side, the fare helpers, undo and redo, and the route's files in the options' folders.
// Its boxes and questions go through the dialogs it is given; what else it needs of the rest of
// the program comes in as callbacks the composition root sets.

#include <QMainWindow>
#include <functional>

class AnnouncementTableModel;
class IDialogs;
class OptionStore;
class QAction;
class QLabel;
class QPushButton;
class QTableView;
class RouteDocument;
class StopTableModel;

struct RouteEditorPorts {
    // The reading the speech will use for a text (shown beside it); empty: none shown.
    std::function<QString(const QString& text)> reading;
    // Speaks a line ("試聴"); empty: the buttons are disabled.
    std::function<void(const QString& text)> listen;
    // Sets the route on the console and resets ("この系統で走る"); empty: the action is hidden.
    std::function<void(int routeNumber)> run;
};

class RouteEditorWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kMaxRouteNumber = 99999; // the console's five route digits

    // dialogs (not owned): its warnings and the question about unsaved changes.
    RouteEditorWindow(OptionStore& store, IDialogs& dialogs, QWidget* parent = nullptr);
    ~RouteEditorWindow() override;

    void setPorts(RouteEditorPorts ports);

    // Opens the route's files from the options' folders (a route without files opens empty).
    // Unsaved changes are asked about first. A file that cannot be opened is reported and the
    // route shown before stays. Returns whether the route was opened.
    bool openRoute(int routeNumber);
    // An empty route of that number (nothing is written until it is saved).
    bool newRoute(int routeNumber);
    // Writes both files; a failure is reported and the files on disk stay as they were.
    bool save();

    RouteDocument& document() { return *m_document; }
    QTableView* stopTable() const { return m_stopTable; }
    QTableView* announcementTable() const { return m_lineTable; }
    QAction* runAction() const { return m_runAction; }

    // The fare helpers and the row edits, each one undoable step.
    void applyFlatFare(qint16 fare);
    void applyZoneFares(qint16 base, qint16 step);
    void numberTickets();
    void copyRowDown(int row);
    void fillFarePosition(int position, qint16 value, int first, int last);
    void insertStop(int row);
    void removeStop(int row);
    void moveStop(int from, int to);
    void insertLine(int row);
    void removeLine(int row);
    void moveLine(int from, int to);
    // The lines made anew from the stops (routeedits::linesForStops).
    void makeLinesFromStops();
    bool importCsv(const QString& path);
    bool exportCsv(const QString& path);
    // Saves when there are changes, then has the route run on the board.
    void runRoute();

signals:
    // The window was closed (after any question about unsaved changes was answered).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The sign check follows the options' prefix mode as it is when the window is shown.
    void showEvent(QShowEvent* event) override;

private:
    void buildActions();
    void buildTables();
    QWidget* stopButtons();
    QWidget* lineButtons();
    void showState();
    void refreshListenButtons();
    bool confirmDiscard();
    void warn(const QString& message);
    int currentStopRow() const;
    int currentLineRow() const;
    void askRoute(bool fresh);
    void askFlatFare();
    void askZoneFares();
    void askFill();
    // The route's CSV in the fare-data folder ("12.csv"), where the CSV pickers start.
    QString csvBesideFares() const;
    void askImport();
    void askExport();

    OptionStore& m_store;
    IDialogs& m_dialogs;
    RouteEditorPorts m_ports;
    RouteDocument* m_document = nullptr;
    StopTableModel* m_stopModel = nullptr;
    AnnouncementTableModel* m_lineModel = nullptr;
    QTableView* m_stopTable = nullptr;
    QTableView* m_lineTable = nullptr;
    QLabel* m_placeLabel = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    QAction* m_saveAction = nullptr;
    QAction* m_runAction = nullptr;
};
