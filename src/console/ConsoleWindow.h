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
#include "console/ConsoleStatus.h"
#include "fare/FarePorts.h"
#include "fare/StepDirection.h"
#include "settings/SettingsRecords.h"
#include "sound/SoundPorts.h"
#include "ticket/TicketConsole.h"

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <array>

class AnnouncementFrame;
namespace ticket {
class PluginCache;
}
class DigitListFrame;
class IWait;
class KeypadEntryFrame;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QPushButton;
class RouteListButton;
class ScrollFrame;
class SwitchableFrame;
class TicketDrawer;

class ConsoleWindow final : public QWidget,
                            public IConsolePort,
                            public ITicketPort,
                            public IConsoleRecordPort,
                            public ITicketConsole,
                            public IAnnouncementFrame,
                            public IConsoleStatus {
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
    const std::array<QRegion, 12>& keyRegions() const;

    // The keypad's two displays, as route entry edited them after a key.
    void showKeypadEntry(const QString& routeText, const QString& sectionText);

    // While wait runs, whatever still reaches the console (an accessibility action, a key that
    // came through) is refused: no signal, and a checkable control goes back to the state the
    // program is in (see refused).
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
    // IConsoleRecordPort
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
    // IConsoleStatus
    bool announceForwardUsable() const override;
    bool displayCleared() const override { return m_displayCleared; }

    // Entry frame index (ListFrame or KeypadFrame) sent to the back, the other brought to the
    // front.
    void sendFrameToBack(int index);
    qint16 hiddenFrame() const { return m_hiddenFrame; }
    const QImage& previewImage() const;
    // A scroll slider's value: 2000 (left end) .. 1 (right end) for the speed, 3000 .. 0 for the
    // pause. Setting holds the value to that range.
    int scrollSliderValue(int slider) const;
    void setScrollSliderValue(int slider, int value);
    // The route list beside the keypad; the composition root tells it where the fare files are.
    RouteListButton* routeListButton() const;

signals:
    // A reset button: the route and section as entered in its frame.
    void routeSettingRequested(const QString& routeText, const QString& sectionText);
    // A keypad key (0..9, 10 "系統", 11 "区間") with the keypad's displays as they are; the
    // edited displays come back through showKeypadEntry.
    void keypadKeyPressed(int key, const QString& routeText, const QString& sectionText);
    // A digit picked in a route list (routeList) or a section list.
    void entryListPicked(bool routeList);
    // データ戻し (Back) and データ送り (Forward).
    void stepRequested(StepDirection direction);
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

private:
    void buildSteppingButtons();
    void buildBacklightFrame();
    void buildDialogButtons();
    void connectEntryFrames();
    void connectAnnouncementFrame();
    void connectScrollAndDrawer();
    void bindKeys();

    // The one gate of every control's action: true while a blocking wait runs, and then the
    // action is dropped (nothing emitted) and the controls are set back to what the program holds.
    bool refused();
    // Connects signal of sender to action through refused().
    template <class Sender, class Signal, class Action>
    void whenAllowed(Sender* sender, Signal signal, Action action);
    // The lists and sliders set to what the program holds, without a signal.
    void showChosenValues();
    // The same, and the checkable controls too.
    void showProgramState();

    void onFrameSwitchRequested(int frame);
    void onListChanged(int index);
    void onResetClicked(int frame);
    void onDisplayClearToggled(bool cleared);
    void setDrawerOpen(bool open);
    void onScrollSliderChanged(int slider);
    void showBacklight(BacklightLevel level);
    void fitWidthToDrawer();

    BacklightState& m_backlight;

    DigitListFrame* m_listFrame = nullptr;
    KeypadEntryFrame* m_keypadFrame = nullptr;
    std::array<SwitchableFrame*, 2> m_entryFrames {};
    std::array<QPushButton*, 2> m_stepButtons {};
    QPushButton* m_displayClearButton = nullptr;
    QPushButton* m_drawerButton = nullptr;
    QPushButton* m_optionsButton = nullptr;
    QPushButton* m_versionButton = nullptr;
    QGroupBox* m_backlightFrame = nullptr;
    std::array<QPushButton*, 3> m_backlightButtons {};
    QButtonGroup* m_backlightGroup = nullptr;
    AnnouncementFrame* m_announcementFrame = nullptr;
    ScrollFrame* m_scrollFrame = nullptr;
    TicketDrawer* m_drawer = nullptr;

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
