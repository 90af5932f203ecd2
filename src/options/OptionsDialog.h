#pragma once
// The options dialog: six pages of settings over the option store, the buttons that bring a
// page to the front, and OK. Each page writes the store as its controls change and shows the
// store again when it is changed from code (OptionStore::changed). The pages' edits do not
// signal; the only exit is OK, which tells the store's users that it changed as a whole
// (OptionStore::changed: the board applies its options) and hides the dialog; there is no close
// box and Escape does nothing.
//
// Controls keep the object names of the settings they show ("Check3(3)", "Text2(0)", ...); the
// accessible name is the caption, or that name for a control without one.

#include "options/OptionPickers.h"

#include <QDialog>
#include <array>

class OptionStore;
class TicketPluginSelection;
class IClock;
class IDialogs;
class BoardPage;
class DataFoldersPage;
class DigitsPage;
class SoundsPage;
class StopNamePage;
class TicketPreviewPage;
class QPushButton;
class QStackedWidget;

class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidthTwips = 9570;
    static constexpr int kHeightTwips = 5610;
    static constexpr qint32 kBackColour = 0x00C0C0C0;
    static constexpr int kPageCount = 6;

    // Creates the dialog hidden with the first page in front; the pages fill their lists and
    // show the store as it is, changing none of it. plugin: the program's ticket plug-in
    // selection, handed on to the ticket-preview page. The dialog is not needed before it is
    // first opened: the settings file is read without it.
    OptionsDialog(OptionStore& store, TicketPluginSelection& plugin, QWidget* parent = nullptr);
    ~OptionsDialog() override;

    // The values the store starts with that the dialog's pages stand for, before the settings
    // file is read: today's date (from clock) as the fixed ticket date.
    static void setStartValues(OptionStore& store, const IClock& clock);

    // Pickers and folder opener (not owned); nullptr = the system's.
    void setPickers(IDialogs* pickers);

    // The page buttons and the pages, in the order of the page index.
    QPushButton* pageButton(int i) const { return m_pageButtons[i]; }
    QWidget* page(int i) const { return m_pages[i]; }
    QPushButton* okButton() const { return m_okButton; }
    DataFoldersPage* dataFoldersPage() const { return m_dataFoldersPage; }
    BoardPage* boardPage() const { return m_boardPage; }
    DigitsPage* digitsPage() const { return m_digitsPage; }
    StopNamePage* stopNamePage() const { return m_stopNamePage; }
    SoundsPage* soundsPage() const { return m_soundsPage; }
    TicketPreviewPage* ticketPreviewPage() const { return m_ticketPreviewPage; }

public slots:
    // Escape and the window system cannot close the dialog.
    void reject() override { }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Each showing starts from the store as it is now, whoever changed it since.
    void showEvent(QShowEvent* event) override;

private:
    // Puts the pages in the stack with their page buttons, and the OK button below.
    void addPages();
    void syncPagesFromStore();

    OptionStore& m_store;
    TicketPluginSelection& m_plugin;
    OptionPickers m_pickers;

    QStackedWidget* m_pageStack = nullptr;
    DataFoldersPage* m_dataFoldersPage = nullptr;
    BoardPage* m_boardPage = nullptr;
    DigitsPage* m_digitsPage = nullptr;
    StopNamePage* m_stopNamePage = nullptr;
    SoundsPage* m_soundsPage = nullptr;
    TicketPreviewPage* m_ticketPreviewPage = nullptr;
    std::array<QWidget*, kPageCount> m_pages {};
    std::array<QPushButton*, kPageCount> m_pageButtons {};
    QPushButton* m_okButton = nullptr;
};
