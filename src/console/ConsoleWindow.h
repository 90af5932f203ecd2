#pragma once
// The operator's console window (集中操作盤): route entry by lists or keypad, reset, stepping,
// display clear, backlight, the sign's scroll sliders, late-night fare, announcement buttons, the
// options and version buttons and the ticket-preview drawer.
//
// It is a window and nothing more: it keeps its own controls consistent and reports what the
// operator asks for as signals, which the composition root connects to the parts that act on
// them. The parts drive it back through the narrow interfaces below. The backlight buttons
// choose the level of the BacklightState they are given and show whatever level it holds.

#include "board/BacklightState.h"
#include "fare/FarePorts.h"
#include "settings/SettingsRecords.h"
#include "sound/SoundPorts.h"
#include "ticket/TicketConsole.h"
#include "ticket/TicketPreview.h"

#include <QRegion>
#include <QWidget>
#include <array>

class IWait;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollBar;
class RouteListButton;

class ConsoleWindow final : public QWidget,
                            public IConsolePort,
                            public ITicketPort,
                            public IConsoleStateExchange,
                            public ITicketConsole,
                            public IAnnouncementFrame {
    Q_OBJECT
public:
    // Console widths (twips) with the preview drawer closed and open.
    static constexpr int kNarrowTwips = 5385;
    static constexpr int kWideTwips = 9000;
    // The entry frames, by the index the settings file stores as the frame at the back.
    enum EntryFrame { ListFrame = 0, KeypadFrame = 1 };
    // The scroll sliders.
    enum ScrollSlider { SpeedSlider = 0, PauseSlider = 1 };

    // plugins: the program's one cache of parsed ticket plug-ins, which the preview draws from.
    ConsoleWindow(BacklightState& backlight, ticket::PluginCache& plugins, QWidget* parent = nullptr);
    ~ConsoleWindow() override;

    // The keypad keys take their rounded shape (at start-up) and give it up (at the close).
    void shapeKeypadKeys();
    void releaseKeypadShapes();
    // The keypad keys' regions, held from shapeKeypadKeys to releaseKeypadShapes (empty before
    // and after).
    const std::array<QRegion, 12>& keyRegions() const { return m_keyShapes; }

    // The keypad's two displays, as route entry edited them after a key.
    void showKeypadEntry(const QString& routeText, const QString& sectionText);

    // While wait runs, whatever still reaches the console (an accessibility action, a key that
    // came through) is refused: no signal, and a checkable control goes back to the state the
    // program is in.
    void respectWait(const IWait& wait);

    // The close of this window ends the program: the first close is refused and reported as
    // closeRequested(); once the shutdown has run, allowClose() lets the close through.
    void allowClose() { m_closeAllowed = true; }

    // The console made the active window again, with the focus on control (its first control
    // when control is null or cannot take it and nothing inside the console has the focus): at
    // the start and after each dialog the console opened.
    void takeFocus(QWidget* control = nullptr);

    // IConsolePort
    void enableSteppingControls() override;
    bool lateNight() const override;
    qint16 companyIndex() const override;
    // ITicketPort
    void clearPreview() override;
    void drawTicket(const QString& pluginPath, const QByteArray& stopName, const QByteArray& date,
        const QByteArray& time, qint32 route, qint16 ticketNumber, qint16 stopPosition,
        qint16 companyIndex) override;
    void refreshPreview() override;
    // A box over the console: OK only, no icon, title "ミモザ".
    void showMessage(const QString& text);
    // IConsoleStateExchange
    void saveConsoleState(ConsoleState& info) override;
    void restoreConsoleState(const ConsoleState& info) override;
    // ITicketConsole
    QComboBox* companyList() override;
    void setPreviewSize(int width, int height) override;

    // IAnnouncementFrame: the announcement frame as the announcements switch it.
    void setAnnouncementFrameCaption(const QString& caption) override;
    void setAnnouncementFrameEnabled(bool enabled) override;
    void setAnnouncementButtonsEnabled(bool enabled) override;
    void setFrameToolTip(const QString& text) override;

    // Entry frame index (ListFrame or KeypadFrame) sent to the back, the other brought to the
    // front.
    void sendFrameToBack(int index);
    qint16 hiddenFrame() const { return m_hiddenFrame; }
    const QImage& previewImage() const { return m_ticketPreview.image(); }
    // A scroll slider's value: 2000 (left end) .. 1 (right end) for the speed, 3000 .. 0 for the
    // pause. Setting holds the value to that range.
    int scrollSliderValue(int slider) const;
    void setScrollSliderValue(int slider, int value);
    // The route list beside the keypad; the composition root tells it where the fare files are.
    RouteListButton* routeListButton() const { return m_routeList; }

signals:
    // A reset button: the route and section as entered in its frame.
    void routeSettingRequested(const QString& routeText, const QString& sectionText);
    // A keypad key (0..9, 10 "系統", 11 "区間") with the keypad's displays as they are; the
    // edited displays come back through showKeypadEntry.
    void keypadKeyPressed(int key, const QString& routeText, const QString& sectionText);
    // A digit picked in a route list (routeList) or a section list.
    void entryListPicked(bool routeList);
    // データ戻し (0) and データ送り (1).
    void stepRequested(int direction);
    // Display clear switched on (cleared) or off. Emitted before the controls are disabled,
    // and after they are enabled again.
    void displayClearToggled(bool cleared);
    // The announcement buttons: next, back, stop, and the voice settings.
    void announceNextRequested();
    void announceBackRequested();
    void announcementStopRequested();
    void voiceSettingsRequested();
    // Both slider values whenever one of them changes.
    void scrollChanged(int speed, int startWait);
    void optionsRequested();
    void versionRequested();
    // The operator closes the console (see allowClose).
    void closeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildEntryFrames();
    void buildRightSide();
    void buildScrollFrame();
    void buildDrawer();

    void bindKeys();
    bool refusedNow() const;
    void showProgramStateLater();
    void showProgramState();
    void onFrameSwitchRequested(int frame);
    void onListSelectionChanged(QListWidget* list, int index, bool routeList);
    void onResetClicked(int frame);
    void onKeypadKey(int key);
    void onDisplayClearToggled(bool cleared);
    void setDrawerOpen(bool open);
    void onScrollSliderChanged(int slider);
    void showBacklight(BacklightLevel level);
    void copyTicketPreview();
    void fitWidthToDrawer();

    BacklightState& m_backlight;

    std::array<QGroupBox*, 2> m_entryFrames {};
    std::array<QListWidget*, 5> m_routeDigitLists {};
    std::array<QListWidget*, 3> m_sectionDigitLists {};
    std::array<QPushButton*, 2> m_resetButtons {};
    std::array<QPushButton*, 12> m_keypadKeys {};
    QLabel* m_keypadRouteDisplay = nullptr;
    QLabel* m_keypadSectionDisplay = nullptr;
    RouteListButton* m_routeList = nullptr;
    std::array<QPushButton*, 2> m_stepButtons {};
    QPushButton* m_displayClearButton = nullptr;
    QPushButton* m_drawerButton = nullptr;
    QPushButton* m_optionsButton = nullptr;
    QPushButton* m_versionButton = nullptr;
    QGroupBox* m_backlightFrame = nullptr;
    std::array<QPushButton*, 3> m_backlightButtons {};
    QButtonGroup* m_backlightGroup = nullptr;
    QGroupBox* m_announcementFrame = nullptr;
    QPushButton* m_announceBackButton = nullptr;
    QPushButton* m_announceNextButton = nullptr;
    QPushButton* m_announcementStopButton = nullptr;
    QPushButton* m_voiceButton = nullptr;
    QGroupBox* m_scrollFrame = nullptr;
    std::array<QScrollBar*, 2> m_scrollSliders {};
    std::array<QLabel*, 2> m_scrollValueLabels {};
    QAbstractButton* m_lateNightSwitch = nullptr;
    QLabel* m_drawerTitle = nullptr;
    QLabel* m_ticketPreviewBox = nullptr;
    QComboBox* m_companyList = nullptr;
    QMenu* m_previewMenu = nullptr;
    QWidget* m_previewView = nullptr;

    std::array<QRegion, 12> m_keyShapes;
    TicketPreview m_ticketPreview;
    qint16 m_hiddenFrame = ListFrame;
    bool m_closeAllowed = false;
    const IWait* m_wait = nullptr;

    // What the program does, which the checkable controls show.
    bool m_displayCleared = false;
    bool m_drawerOpen = false;
    bool m_lateNight = false;
    int m_companyIndex = -1;
    // The digit chosen in each list (-1: none): the five route lists, then the three section lists.
    std::array<int, 8> m_listRows {-1, -1, -1, -1, -1, -1, -1, -1};
    // The backlight button whose toggle selected its level, so that the click that follows does
    // not select it a second time.
    int m_backlightToggled = -1;
};
