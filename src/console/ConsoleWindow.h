#pragma once
// The operator's console (集中操作盤): route entry by lists or keypad, reset, stepping, display
// clear, backlight, scroll sliders of the sign, late-night fare, announcement buttons, the
// options and version buttons and the ticket-preview drawer. The window turns clicks into calls
// through ConsoleLinks and the ports it implements; the rules live in the fare operation.

#include "ConsoleLinks.h"
#include "FarePorts.h"
#include "BoardTargets.h"
#include "SettingsRecords.h"
#include "SoundPorts.h"
#include "TicketConsole.h"
#include "TicketPreview.h"

#include <QRegion>
#include <QWidget>
#include <array>

class OptionStore;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollBar;

class ConsoleWindow final : public QWidget,
                     public IConsolePort,
                     public ITicketPort,
                     public IMessenger,
                     public IConsoleStateExchange,
                     public IBacklightSwitch,
                     public ITicketConsole,
                     public IAnnouncementFrame {
    Q_OBJECT
public:
    // Console widths (twips) with the preview drawer closed and open.
    static constexpr int kNarrowTwips = 5385;
    static constexpr int kWideTwips = 9000;

    // plugins: the program's one cache of parsed ticket plug-ins, which the preview draws from.
    ConsoleWindow(const OptionStore& options, IFareBoard& panel, QWidget* displayWindow,
        ticket::PluginCache& plugins, ConsoleLinks links, QWidget* parent = nullptr);
    ~ConsoleWindow() override;

    // Load of the console: display window caption, keypad regions, speech engine.
    void load();

    // IConsolePort
    void enableSteppingControls() override;
    bool lateNight() const override;
    qint16 companyIndex() const override;
    // ITicketPort
    void clearPreview() override;
    void drawTicket(const QString& pluginPath, const QByteArray& chimei, const QByteArray& date,
        const QByteArray& time, qint32 keito, qint16 seiriNum, qint16 stopPos, qint16 corpIndex) override;
    void refreshPreview() override;
    // IMessenger: OK only, no icon, title "ミモザ".
    void showMessage(const QString& text) override;
    // IConsoleStateExchange
    void saveConsoleState(ConsoleState& info) override;
    void restoreConsoleState(const ConsoleState& info) override;
    // IBacklightSwitch
    bool isBacklightSelected(int index) const override;
    void selectBacklight(qint16 index) override;
    // ITicketConsole
    QComboBox* companyList() override;
    void setPreviewSize(int width, int height) override;

    // IAnnouncementFrame: the announcement frame grpQ_Tape as the announcement module switches it.
    void setTapeFrameCaption(const QString& caption) override;
    void setTapeFrameEnabled(bool enabled) override;
    void setTapeButtonsEnabled(bool enabled) override;
    QWidget* tapeFrame() const;

    // Input frame i (0 lists, 1 keypad) sent to the back, the other brought to the front.
    void sendFrameToBack(int index);
    qint16 hiddenFrame() const { return m_hiddenFrame; }
    const QImage& previewImage() const { return m_preview.image(); }
    // The keypad keys' regions, held from load to close (empty before and after).
    const std::array<QRegion, 12>& keyRegions() const { return m_btnRgn; }
    // HScroll1(i)'s value: 2000 (left end) .. 1 (right end) for the speed, 3000 .. 0 for the
    // pause. Setting holds the value to that range.
    int sliderValue(int index) const;
    void setSliderValue(int index, int value);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildInputFrames();
    void buildRightSide();
    void buildSliders();
    void buildDrawer();

    void onReset(int source);
    void onKeypad(int index);
    void onDisplayClear(bool checked);
    void onDrawer(bool checked);
    void onSettings();
    void onVersion();
    void onSlider(int index);
    void onTapeNext();
    void onTapeBack();
    void copyPreview();
    void applyWidth();

    const OptionStore& m_options;
    IFareBoard& m_panel;
    QWidget* m_display;
    ConsoleLinks m_links;

    std::array<QGroupBox*, 2> Frame1 {};
    std::array<QListWidget*, 5> List2 {};
    std::array<QListWidget*, 3> List3 {};
    std::array<QPushButton*, 2> Command1 {};
    std::array<QPushButton*, 12> CommandButton1 {};
    std::array<QLabel*, 3> Label2 {};
    std::array<QPushButton*, 2> Command2 {};
    QPushButton* Check1 = nullptr;
    QPushButton* Check4 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command8 = nullptr;
    QGroupBox* frameBacklight = nullptr;
    std::array<QPushButton*, 3> Option4 {};
    QButtonGroup* m_backlightGroup = nullptr;
    QGroupBox* grpQ_Tape = nullptr;
    QPushButton* cmdTapeBack = nullptr;
    QPushButton* cmdTapeNext = nullptr;
    QPushButton* cmdTapeStop = nullptr;
    QPushButton* cmdTapeSet = nullptr;
    QGroupBox* Frame6 = nullptr;
    std::array<QScrollBar*, 2> HScroll1 {};
    std::array<QLabel*, 2> Label1 {};
    QAbstractButton* Check2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* picSeirikenPrev = nullptr;
    QComboBox* Combo1 = nullptr;
    QMenu* MnuHide = nullptr;

    std::array<QRegion, 12> m_btnRgn;
    TicketPreview m_preview;
    qint16 m_hiddenFrame = 0;
    bool m_closing = false;
};
