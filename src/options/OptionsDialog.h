#pragma once
// The options dialog: six pages of settings over the option store. Every control writes the
// store as it changes; when the store is changed from code (OptionStore::changed) the dialog
// shows the values again and re-runs its enabling rules. Its only exit is OK, which applies the
// display settings (OptionsApplier) and hides it; there is no close box and Escape does nothing.
//
// Controls are named after the settings they show (objectName "Check3(3)", "Text2(0)", ...);
// the accessible name is the caption, or that name for a control without one.

#include "IOptionExchange.h"
#include "OptionsApplier.h"

#include <QDialog>
#include <array>
#include <memory>

class OptionStore;
class IBoardTargets;
class IBacklightSwitch;
class ITicketConsole;
class IClock;
class IPickers;
class PreviewDigit;
class TicketPreviewPage;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

class OptionsDialog : public QDialog, public IOptionExchange {
    Q_OBJECT
public:
    static constexpr int kWidthTwips = 9570;
    static constexpr int kHeightTwips = 5610;
    static constexpr qint32 kBackColour = 0x00C0C0C0;

    // Creates the dialog hidden, in the creation order: the preview digit's digitSize 0, the
    // lists' items with item 0 selected, AddComboItem, today's date as the fixed ticket date. clock (not
    // owned) gives today's date; nullptr = the system clock.
    OptionsDialog(OptionStore& store, IBoardTargets& panel, IBacklightSwitch& backlight,
        ITicketConsole& console, QWidget* parent = nullptr, const IClock* clock = nullptr);
    ~OptionsDialog() override;

    // --- operations ------------------------------------------------------------------------
    // The applier's pass, as OK runs it.
    void applyOptions() override;
    // Fills Combo2 with the twelve numbering schemes and selects item 0.
    void AddComboItem();
    // The folder picker; the chosen folder, or an empty text when cancelled.
    QString GetPathString();
    // The colour picker over backColour (a colour button's setting) with the store's custom
    // colours; true and backColour changed when accepted, false and nothing changed when not.
    bool GetBtnColor(qint32& backColour);
    void GetOptionInfo(OptionRecords& records) override;
    void SetOptionInfo(const OptionRecords& records) override;
    // The ticket-preview page's plug-in loading.
    qint32 SetPlgin(const QString& path);

    // Pickers and folder opener (not owned); nullptr = the system's.
    void setPickers(IPickers* pickers);

    // The texts of Combo2's twelve items.
    static QStringList numberingSchemes();

    // --- controls --------------------------------------------------------------------------
    QPushButton* Option1(int i) const { return m_option1[i]; }
    QWidget* Frame1(int i) const { return m_frame1[i]; }
    QPushButton* Command4() const { return m_command4; }
    QLineEdit* Text2(int i) const { return m_text2[i]; }
    QPushButton* Command3(int i) const { return m_command3[i]; }
    QPushButton* Command10(int i) const { return m_command10[i]; }
    QCheckBox* Check1() const { return m_check1; }
    QGroupBox* Frame3() const { return m_frame3; }
    QPushButton* Command5(int i) const { return m_command5[i]; }
    QComboBox* Combo2() const { return m_combo2; }
    QCheckBox* Check2() const { return m_check2; }
    QRadioButton* Option3(int i) const { return m_option3[i]; }
    QGroupBox* Frame6(int i) const { return m_frame6[i]; }
    QLineEdit* txtSelectPanel(int i) const { return m_txtSelectPanel[i]; }
    QPushButton* Command6(int i) const { return m_command6[i]; }
    QPushButton* Command8(int i) const { return m_command8[i]; }
    PreviewDigit* Q_Degit1() const { return m_qDegit1; }
    QCheckBox* Check3(int i) const { return m_check3[i]; }
    QComboBox* Combo4(int i) const { return m_combo4[i]; }
    QPushButton* Command9(int i) const { return m_command9[i]; }
    QComboBox* Combo3() const { return m_combo3; }
    QCheckBox* Check4() const { return m_check4; }
    QComboBox* Combo6() const { return m_combo6; }
    QComboBox* Combo5() const { return m_combo5; }
    QCheckBox* Check5() const { return m_check5; }
    // txtSelectSound(2) and cmdSelectSound(2) do not exist (nullptr).
    QLineEdit* txtSelectSound(int i) const { return m_txtSelectSound[i]; }
    QPushButton* cmdSelectSound(int i) const { return m_cmdSelectSound[i]; }
    QPushButton* Option5(int i) const { return m_option5[i]; }
    QGroupBox* Frame2(int i) const { return m_frame2[i]; }
    QRadioButton* Option6(int i) const { return m_option6[i]; }
    QRadioButton* Option2(int i) const { return m_option2[i]; }
    QRadioButton* Option7(int i) const { return m_option7[i]; }
    QComboBox* Combo1() const { return m_combo1; }
    // The ticket-preview page inside Frame1(5).
    TicketPreviewPage* seirikenPage() const { return m_seirikenPage; }

public slots:
    // Escape and the window system cannot close the dialog.
    void reject() override { }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Each showing starts from the store as it is now, whoever changed it since.
    void showEvent(QShowEvent* event) override;

private:
    void buildPages();
    QWidget* buildDataPage();
    QWidget* buildPanelPage();
    QWidget* buildDigitPage();
    QWidget* buildChimeiPage();
    QWidget* buildSoundPage();
    QWidget* buildSeirikenPage();

    // Shows the store's values in every control and re-runs the rules.
    void syncFromStore();
    void applyRules();
    void showColour(QPushButton* button, qint32 colour);
    void updatePreviewDigit();
    void pickColour(qint32& field, QPushButton* button);
    // The pickers write the chosen path into the store field and its text box.
    void pickFolder(QString& folder, QLineEdit* textBox);
    void pickSound(QString& file, QLineEdit* textBox);
    void pickPanel(int i);

    OptionStore& m_store;
    IBacklightSwitch& m_backlight;
    OptionsApplier m_applier;
    ITicketConsole& m_console;
    std::unique_ptr<IPickers> m_systemPickers;
    IPickers* m_pickers = nullptr;
    bool m_syncing = false;

    QStackedWidget* m_pages = nullptr;
    std::array<QPushButton*, 6> m_option1 {};
    std::array<QWidget*, 6> m_frame1 {};
    QPushButton* m_command4 = nullptr;
    std::array<QLineEdit*, 2> m_text2 {};
    std::array<QPushButton*, 2> m_command3 {};
    std::array<QPushButton*, 2> m_command10 {};
    QCheckBox* m_check1 = nullptr;
    QGroupBox* m_frame3 = nullptr;
    std::array<QPushButton*, 3> m_command5 {};
    QComboBox* m_combo2 = nullptr;
    QCheckBox* m_check2 = nullptr;
    std::array<QRadioButton*, 8> m_option3 {};
    std::array<QButtonGroup*, 4> m_option3Groups {};
    std::array<QGroupBox*, 3> m_frame6 {};
    std::array<QLineEdit*, 3> m_txtSelectPanel {};
    std::array<QPushButton*, 3> m_command6 {};
    std::array<QPushButton*, 3> m_command8 {};
    PreviewDigit* m_qDegit1 = nullptr;
    std::array<QCheckBox*, 5> m_check3 {};
    std::array<QComboBox*, 5> m_combo4 {};
    std::array<QPushButton*, 3> m_command9 {};
    QComboBox* m_combo3 = nullptr;
    QCheckBox* m_check4 = nullptr;
    QComboBox* m_combo6 = nullptr;
    QComboBox* m_combo5 = nullptr;
    QCheckBox* m_check5 = nullptr;
    std::array<QLineEdit*, 11> m_txtSelectSound {};
    std::array<QPushButton*, 11> m_cmdSelectSound {};
    std::array<QPushButton*, 2> m_option5 {};
    QStackedWidget* m_soundPages = nullptr;
    std::array<QGroupBox*, 2> m_frame2 {};
    std::array<QRadioButton*, 2> m_option6 {};
    std::array<QRadioButton*, 4> m_option2 {};
    std::array<QRadioButton*, 2> m_option7 {};
    QComboBox* m_combo1 = nullptr;
    TicketPreviewPage* m_seirikenPage = nullptr;
};
