#pragma once
// The options page of the ticket preview: the preview switch, the plug-in (choose, clear, its
// properties and notes) and the ticket date. It edits the option store live, chooses the plug-in
// through the program's plug-in selection and shows the selected plug-in's description whenever
// one is loaded (also by the settings restore, before or after the page is made). Its rule: the
// plug-in and date frames are shown and enabled while the preview is switched on.

#include <QGroupBox>

#include "ticket/TicketPlugin.h"

class OptionPickers;
class OptionStore;
class IClock;
class TicketPluginSelection;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class SchemaBinder;

class TicketPreviewPage : public QGroupBox {
    Q_OBJECT
public:
    // plugin: the program's plug-in selection (not owned), which the console follows too;
    // pickers (not owned): the plug-in's file picker, the date picker and the box that rejects
    // a file, over the page.
    TicketPreviewPage(
        OptionStore& store, TicketPluginSelection& plugin, OptionPickers& pickers, QWidget* parent = nullptr);

    // Shows the store's values and re-runs the enabling rule (after the settings are restored).
    void syncFromStore();

    // The fixed-date caption "yyyy/mm/dd" (year in decimal, month and day two digits).
    static QString dateCaption(int year, int month, int day);
    // Today's date as the fixed-date caption (the store's initial fixed date).
    static QString todayCaption(const IClock& clock);

    // The property lines of a plug-in as the properties list shows them.
    static QStringList propertyLines(const ticket::PluginInfo& info);

    // Controls; dateModeButton(i) selects the date mode i (0 system date at each print, 1 at
    // route setting, 2 the fixed date).
    QCheckBox* previewEnabledCheck() const { return m_previewEnabled; }
    QGroupBox* pluginFrame() const { return m_pluginFrame; }
    QGroupBox* dateFrame() const { return m_dateFrame; }
    QLineEdit* pluginPathEdit() const { return m_pluginPath; }
    QPushButton* choosePluginButton() const { return m_choosePlugin; }
    QPushButton* clearPluginButton() const { return m_clearPlugin; }
    QListWidget* pluginPropertiesList() const { return m_pluginProperties; }
    QPlainTextEdit* pluginNotesEdit() const { return m_pluginNotes; }
    QRadioButton* dateModeButton(int i) const { return m_dateModeButtons[i]; }
    QLabel* fixedDateLabel() const { return m_fixedDate; }
    QPushButton* chooseDateButton() const { return m_chooseDate; }

private:
    // The plug-in frame: path, choose and clear, properties beside notes; the date frame.
    void buildPluginFrame();
    void buildDateFrame();
    void choosePlugin();
    void clearPlugin();
    // The selected plug-in's properties and notes.
    void showSelectedPlugin();
    void chooseFixedDate();
    void applyEnablingRule();

    OptionStore& m_store;
    TicketPluginSelection& m_plugin;
    OptionPickers& m_pickers;
    SchemaBinder* m_binder;

    QCheckBox* m_previewEnabled = nullptr;
    QGroupBox* m_pluginFrame = nullptr;
    QGroupBox* m_dateFrame = nullptr;
    QLineEdit* m_pluginPath = nullptr;
    QPushButton* m_choosePlugin = nullptr;
    QPushButton* m_clearPlugin = nullptr;
    QListWidget* m_pluginProperties = nullptr;
    QPlainTextEdit* m_pluginNotes = nullptr;
    QRadioButton* m_dateModeButtons[3] = {};
    QLabel* m_fixedDate = nullptr;
    QPushButton* m_chooseDate = nullptr;
};
