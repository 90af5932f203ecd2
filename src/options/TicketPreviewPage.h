#pragma once
// The ticket-preview page of the options dialog (OptionsDialog's Frame1(5), 8000 x 5000 twips):
// the preview switch, the plug-in (choose, clear, its properties and notes) and the ticket date.
// It edits the option store live; the dialog embeds it and calls SetPlgin after a restore. Like
// the dialog's other pages it is a frame captioned with the page's name.

#include <QGroupBox>
#include <functional>

#include "DatePicker.h"
#include "TicketPlugin.h"

class OptionStore;
class ITicketConsole;
class IClock;
namespace ticket {
class PluginCache;
}
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TicketPreviewPage : public QGroupBox {
    Q_OBJECT
public:
    // The file picker: (owner, filter in the Windows form, title) -> path, empty when cancelled.
    using FilePicker = std::function<QString(QWidget*, const QString&, const QString&)>;
    // The date picker: pickDate's contract.
    using DatePicker = std::function<qint32(QWidget*, DateRecord&)>;
    // The error message of a rejected plug-in: (owner, title, text).
    using ErrorReporter = std::function<void(QWidget*, const QString&, const QString&)>;

    // plugins: the program's one cache of parsed plug-ins, which the console's preview draws from.
    TicketPreviewPage(
        OptionStore& store, ITicketConsole& console, ticket::PluginCache& plugins, QWidget* parent = nullptr);

    // Loads the description of the plug-in at path: properties into List1, notes into
    // txtPlginComment, the console's preview size and company list. Non-zero on success; 0 when
    // path is empty or the file is rejected, and then nothing changes.
    qint32 SetPlgin(const QString& path);

    // Shows the store's values and re-runs the enabling rule (after the settings are restored).
    void syncFromStore();

    // The pickers default to chooseFile, pickDate and a critical message box.
    void setFilePicker(FilePicker picker) { m_filePicker = std::move(picker); }
    void setDatePicker(DatePicker picker) { m_datePicker = std::move(picker); }
    void setErrorReporter(ErrorReporter reporter) { m_errorReporter = std::move(reporter); }

    // The fixed-date caption "yyyy/mm/dd" (year in decimal, month and day two digits).
    static QString dateCaption(int year, int month, int day);
    // Today's date as the fixed-date caption (the store's initial fixed date).
    static QString todayCaption(const IClock& clock);

    // The property lines of a plug-in as List1 shows them.
    static QStringList propertyLines(const ticket::PluginInfo& info);

    // Controls, named as in the dialog (for the dialog, tests and accessibility).
    QCheckBox* chkUseSeiriPrev() const { return m_chkUseSeiriPrev; }
    QGroupBox* Frame10() const { return m_frame10; }
    QGroupBox* Frame7() const { return m_frame7; }
    QLineEdit* txtSeiriPlgDir() const { return m_txtSeiriPlgDir; }
    QPushButton* Command1() const { return m_command1; }
    QPushButton* Command11() const { return m_command11; }
    QListWidget* List1() const { return m_list1; }
    QPlainTextEdit* txtPlginComment() const { return m_txtPlginComment; }
    QRadioButton* Option4(int i) const { return m_option4[i]; }
    QLabel* Label10() const { return m_label10; }
    QPushButton* Command7() const { return m_command7; }

private:
    void chooseClicked();
    void clearClicked();
    void dateClicked();
    void applyEnablingRule();

    OptionStore& m_store;
    ITicketConsole& m_console;
    ticket::PluginCache& m_plugins;
    FilePicker m_filePicker;
    DatePicker m_datePicker;
    ErrorReporter m_errorReporter;
    bool m_syncing = false;

    QCheckBox* m_chkUseSeiriPrev = nullptr;
    QGroupBox* m_frame10 = nullptr;
    QGroupBox* m_frame7 = nullptr;
    QLineEdit* m_txtSeiriPlgDir = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command11 = nullptr;
    QListWidget* m_list1 = nullptr;
    QPlainTextEdit* m_txtPlginComment = nullptr;
    QRadioButton* m_option4[3] = {};
    QLabel* m_label10 = nullptr;
    QPushButton* m_command7 = nullptr;
};
