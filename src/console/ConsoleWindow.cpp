#include "console/ConsoleWindow.h"

#include "console/AnnouncementFrame.h"
#include "console/ConsoleKeys.h"
#include "console/ConsoleLayout.h"
#include "console/DigitListFrame.h"
#include "console/FocusMark.h"
#include "console/KeypadEntryFrame.h"
#include "console/RouteListButton.h"
#include "console/ScrollFrame.h"
#include "console/SwitchableFrame.h"
#include "console/TicketDrawer.h"
#include "platform/AccessibleValue.h"
#include "platform/ProgramInfo.h"
#include "platform/Wait.h"
#include "platform/WindowPlacement.h"
#include "widgets/AccessibleInterfaces.h"
#include "widgets/RadioGroup.h"
#include "widgets/WindowKeys.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

ConsoleWindow::ConsoleWindow(BacklightState& backlight, ticket::PluginCache& plugins, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_backlight(backlight)
{
    consolelayout::place(this, QStringLiteral("frmCtl"));
    // Before any control is made: an accessibility interface is chosen when first asked for.
    SwitchableFrame::installAccessibility();
    accessiblevalue::installInterfaces();
    windowkeys::install();
    windowkeys::takeProgramKeys(this);

    // The frames and buttons in the order Tab walks them.
    m_listFrame = new DigitListFrame(this);
    m_keypadFrame = new KeypadEntryFrame(this);
    m_entryFrames = {m_listFrame, m_keypadFrame};
    buildSteppingButtons();
    buildBacklightFrame();
    m_announcementFrame = new AnnouncementFrame(this);
    buildDialogButtons();
    m_scrollFrame = new ScrollFrame(this);
    m_drawer = new TicketDrawer(plugins, this);
    connectEntryFrames();
    connectAnnouncementFrame();
    connectScrollAndDrawer();
    bindKeys();
    consolekeys::describeControls(this);
    new FocusMark(this);

    clearPreview();
    refreshPreview();
    sendFrameToBack(ListFrame);
    setDrawerOpen(false);
}

ConsoleWindow::~ConsoleWindow() = default;

template <class Sender, class Signal, class Action>
void ConsoleWindow::whenAllowed(Sender* sender, Signal signal, Action action)
{
    // The guard takes exactly the arguments action takes (the return type rules out the others),
    // so that Qt hands on as many of the signal's arguments as action wants.
    connect(sender, signal, this, [this, action](auto... args) -> decltype(action(args...), void()) {
        if (!refused()) action(args...);
    });
}

// --- building ------------------------------------------------------------------------------

void ConsoleWindow::buildSteppingButtons()
{
    for (int i = 0; i < 2; ++i) {
        m_stepButtons[i] = consolelayout::place(new QPushButton(this), QStringLiteral("Command2(%1)").arg(i));
        m_stepButtons[i]->setEnabled(false);
        whenAllowed(m_stepButtons[i], &QPushButton::clicked,
            [this, i] { emit stepRequested(i == 1 ? StepDirection::Forward : StepDirection::Back); });
    }
    m_displayClearButton = consolelayout::place(new QPushButton(this), QStringLiteral("Check1"));
    m_displayClearButton->setCheckable(true);
    m_displayClearButton->setEnabled(false);
    // Toggled, not clicked: a click, the space key and the accessibility action Toggle (which
    // only toggles) all end here, and the button shows what the program did.
    whenAllowed(m_displayClearButton, &QPushButton::toggled, [this](bool checked) {
        if (checked != m_displayCleared) onDisplayClearToggled(checked);
    });
}

void ConsoleWindow::buildBacklightFrame()
{
    m_backlightFrame = consolelayout::place(new QGroupBox(this), QStringLiteral("Frame3"));
    m_backlightFrame->setAccessibleDescription(
        QStringLiteral("運賃表示器のバックライトを選びます（← / → で選べます）"));
    m_backlightGroup = new QButtonGroup(this);
    m_backlightGroup->setExclusive(true);
    for (int i = 0; i < 3; ++i) {
        m_backlightButtons[i]
            = consolelayout::place(new QPushButton(m_backlightFrame), QStringLiteral("Option4(%1)").arg(i));
        m_backlightButtons[i]->setCheckable(true);
        m_backlightGroup->addButton(m_backlightButtons[i], i);
    }
    // One choice of three: the arrow keys move in it, a screen reader hears radio buttons.
    radiogroup::make({m_backlightButtons[0], m_backlightButtons[1], m_backlightButtons[2]});
    showBacklight(m_backlight.level());
    // A button that becomes checked (by a click, the space key or the accessibility action
    // Toggle) selects its level; a click on the lit button selects it again, which applies its
    // picture anew. A click that checked its button has selected already.
    whenAllowed(m_backlightGroup, &QButtonGroup::idToggled, [this](int id, bool checked) {
        if (!checked || static_cast<int>(m_backlight.level()) == id) return;
        m_backlightToggled = id;
        QTimer::singleShot(0, this, [this] { m_backlightToggled = -1; });
        m_backlight.select(static_cast<BacklightLevel>(id));
    });
    whenAllowed(m_backlightGroup, &QButtonGroup::idClicked, [this](int id) {
        const bool selectedByToggle = m_backlightToggled == id;
        m_backlightToggled = -1;
        if (!selectedByToggle) m_backlight.select(static_cast<BacklightLevel>(id));
    });
    connect(&m_backlight, &BacklightState::selected, this, &ConsoleWindow::showBacklight);
}

void ConsoleWindow::buildDialogButtons()
{
    // A button that opens a dialog takes the focus back when the dialog is closed.
    auto dialogButton = [this](const char* name, void (ConsoleWindow::*requested)()) {
        auto* button = consolelayout::place(new QPushButton(this), QLatin1String(name));
        whenAllowed(button, &QPushButton::clicked, [this, button, requested] {
            emit(this->*requested)();
            takeFocus(button);
        });
        return button;
    };
    m_optionsButton = dialogButton("Command4", &ConsoleWindow::optionsRequested);
    m_versionButton = dialogButton("Command8", &ConsoleWindow::versionRequested);
    m_drawerButton = consolelayout::place(new QPushButton(this), QStringLiteral("Check4"));
    m_drawerButton->setCheckable(true);
    m_drawerButton->setToolTip(QStringLiteral("整理券プレビューを開きます"));
    whenAllowed(m_drawerButton, &QPushButton::toggled, [this](bool checked) {
        if (checked != m_drawerOpen) setDrawerOpen(checked);
    });
}

void ConsoleWindow::connectEntryFrames()
{
    for (int i = 0; i < 2; ++i) {
        whenAllowed(
            m_entryFrames[i], &SwitchableFrame::switchRequested, [this, i] { onFrameSwitchRequested(i); });
        whenAllowed(
            m_entryFrames[i] == m_listFrame ? m_listFrame->resetButton() : m_keypadFrame->resetButton(),
            &QPushButton::clicked, [this, i] { onResetClicked(i); });
    }
    connect(m_listFrame, &DigitListFrame::listChanged, this, &ConsoleWindow::onListChanged);
    whenAllowed(m_keypadFrame, &KeypadEntryFrame::keyPressed, [this](int key) {
        emit keypadKeyPressed(key, m_keypadFrame->routeText(), m_keypadFrame->sectionText());
    });
    // A route picked by name goes into the keypad's route display and is set as its reset would.
    whenAllowed(m_keypadFrame->routeList(), &RouteListButton::routePicked, [this](const QString& number) {
        showKeypadEntry(number, m_keypadFrame->sectionText());
        onResetClicked(KeypadFrame);
    });
}

void ConsoleWindow::connectAnnouncementFrame()
{
    AnnouncementFrame* frame = m_announcementFrame;
    whenAllowed(frame->nextButton(), &QPushButton::clicked, [this] { emit announceNextRequested(); });
    whenAllowed(frame->backButton(), &QPushButton::clicked, [this] { emit announceBackRequested(); });
    whenAllowed(frame->stopButton(), &QPushButton::clicked, [this] { emit announcementStopRequested(); });
    whenAllowed(frame->voiceButton(), &QPushButton::clicked, [this, frame] {
        emit voiceSettingsRequested();
        takeFocus(frame->voiceButton());
    });
}

void ConsoleWindow::connectScrollAndDrawer()
{
    // A slider's move refused goes back to the value its label shows (see showProgramState).
    whenAllowed(
        m_scrollFrame, &ScrollFrame::sliderMoved, [this](int slider) { onScrollSliderChanged(slider); });
    whenAllowed(m_scrollFrame->lateNightSwitch(), &QCheckBox::toggled,
        [this](bool checked) { m_lateNight = checked; });
    whenAllowed(m_drawer->companyList(), &QComboBox::currentIndexChanged,
        [this](int index) { m_companyIndex = index; });
}

void ConsoleWindow::bindKeys()
{
    using consolekeys::bindKey;
    for (int d = 0; d <= 9; ++d)
        bindKey(this, QKeySequence(Qt::Key_0 + d), {m_keypadFrame->key(d)});
    bindKey(this, QKeySequence(Qt::Key_Slash), {m_keypadFrame->key(10)});
    bindKey(this, QKeySequence(Qt::Key_Asterisk), {m_keypadFrame->key(11)});
    // The reset of the frame in front (the other one is hidden).
    for (Qt::Key enter : {Qt::Key_Enter, Qt::Key_Return})
        bindKey(this, QKeySequence(enter), {m_listFrame->resetButton(), m_keypadFrame->resetButton()});
    bindKey(this, QKeySequence(Qt::Key_PageDown), {m_stepButtons[1]});
    bindKey(this, QKeySequence(Qt::Key_PageUp), {m_stepButtons[0]});
    bindKey(this, QKeySequence(Qt::Key_Right), {m_announcementFrame->nextButton()});
    bindKey(this, QKeySequence(Qt::Key_Left), {m_announcementFrame->backButton()});
    bindKey(this, QKeySequence(Qt::Key_Plus), [this] {
        if (m_entryFrames[1 - m_hiddenFrame]->isEnabled() && !refused())
            onFrameSwitchRequested(1 - m_hiddenFrame);
    });
}

// --- the wait ------------------------------------------------------------------------------

void ConsoleWindow::respectWait(const IWait& wait)
{
    m_wait = &wait;
}

bool ConsoleWindow::refused()
{
    if (m_wait == nullptr || !m_wait->isRunning()) return false;
    // A list's digit and a slider's value have changed already: back at once. A checkable
    // control, after the toggle that was refused has finished (a button group settles its
    // buttons after the signal).
    showChosenValues();
    QTimer::singleShot(0, this, &ConsoleWindow::showProgramState);
    return true;
}

void ConsoleWindow::showChosenValues()
{
    for (int i = 0; i < DigitListFrame::kLists; ++i)
        m_listFrame->showChosenRow(i, m_listRows[i]);
    m_scrollFrame->showShownValues();
}

void ConsoleWindow::showProgramState()
{
    showChosenValues();
    const std::array<QWidget*, 4> checkable {
        m_displayClearButton, m_drawerButton, m_scrollFrame->lateNightSwitch(), m_drawer->companyList()};
    const std::array<QSignalBlocker, 4> block {QSignalBlocker(checkable[0]), QSignalBlocker(checkable[1]),
        QSignalBlocker(checkable[2]), QSignalBlocker(checkable[3])};
    m_displayClearButton->setChecked(m_displayCleared);
    m_drawerButton->setChecked(m_drawerOpen);
    m_scrollFrame->lateNightSwitch()->setChecked(m_lateNight);
    m_drawer->companyList()->setCurrentIndex(m_companyIndex);
    const QSignalBlocker blockGroup(m_backlightGroup);
    const std::array<QSignalBlocker, 3> blockButtons {QSignalBlocker(m_backlightButtons[0]),
        QSignalBlocker(m_backlightButtons[1]), QSignalBlocker(m_backlightButtons[2])};
    showBacklight(m_backlight.level());
}

// --- the keypad ----------------------------------------------------------------------------

void ConsoleWindow::shapeKeypadKeys()
{
    m_keypadFrame->shapeKeys();
}

void ConsoleWindow::releaseKeypadShapes()
{
    m_keypadFrame->releaseKeyShapes();
}

const std::array<QRegion, 12>& ConsoleWindow::keyRegions() const
{
    return m_keypadFrame->keyRegions();
}

void ConsoleWindow::showKeypadEntry(const QString& routeText, const QString& sectionText)
{
    m_keypadFrame->showEntry(routeText, sectionText);
}

RouteListButton* ConsoleWindow::routeListButton() const
{
    return m_keypadFrame->routeList();
}

// --- ports ---------------------------------------------------------------------------------

void ConsoleWindow::enableSteppingControls()
{
    // The clear button first becomes usable here together with the step buttons. That is why
    // onDisplayClearToggled() may enable the step buttons again without asking whether they had
    // been enabled before.
    m_stepButtons[0]->setEnabled(true);
    m_stepButtons[1]->setEnabled(true);
    m_displayClearButton->setEnabled(true);
}

bool ConsoleWindow::lateNight() const
{
    return m_lateNight;
}

qint16 ConsoleWindow::companyIndex() const
{
    return static_cast<qint16>(m_drawer->companyList()->currentIndex());
}

void ConsoleWindow::clearPreview()
{
    m_drawer->preview().clear();
}

void ConsoleWindow::drawTicket(const QString& pluginPath, const QByteArray& stopName, const QByteArray& date,
    const QByteArray& time, qint32 route, qint16 ticketNumber, qint16 stopPosition, qint16 companyIndex)
{
    m_drawer->preview().draw(
        pluginPath, stopName, date, time, route, ticketNumber, stopPosition, companyIndex);
}

void ConsoleWindow::refreshPreview()
{
    // A plug-in of another size than the box resizes the picture; the box follows it.
    m_drawer->refresh();
}

const QImage& ConsoleWindow::previewImage() const
{
    return m_drawer->preview().image();
}

void ConsoleWindow::takeFocus(QWidget* control)
{
    // A dialog closed leaves the focus to the window manager, which may give it to the display
    // window (where Space starts the automatic ride) or to nothing: the console asks for it back.
    raise();
    activateWindow();
    if (control && control->isVisible() && control->isEnabled())
        control->setFocus(Qt::OtherFocusReason);
    else if (!isAncestorOf(focusWidget()))
        focusNextChild();
}

void ConsoleWindow::saveConsoleState(ConsoleState& info)
{
    // The outer frame's corner, where restoreConsoleState puts it back.
    const QPoint at = windowplacement::frameCorner(*this);
    info.left = pxToTwips(at.x());
    info.top = pxToTwips(at.y());
    info.scrollSpeed = scrollSliderValue(SpeedSlider);
    info.scrollInterval = scrollSliderValue(PauseSlider);
    info.hiddenFrame = m_hiddenFrame;
    info.ticketPreviewOpen = m_drawerOpen ? 1 : 0;
    info.lateNight = m_lateNight ? 1 : 0;
}

void ConsoleWindow::restoreConsoleState(const ConsoleState& info)
{
    // The console is the only window that can end the program, so it must stay reachable: a
    // position saved on a larger or another screen that would put it wholly outside every screen
    // leaves it where it is. A position that shows part of it is brought wholly onto that screen.
    const QPoint at(twipsToPx(info.left), twipsToPx(info.top));
    const QRect target(at, frameGeometry().size());
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (std::any_of(screens.begin(), screens.end(),
            [&target](const QScreen* s) { return s->availableGeometry().intersects(target); }))
        windowplacement::place(*this, at);
    // The stored values are narrowed to the slider's 16 bits and kept within its range (a
    // damaged file must not put the sign out of its limits).
    for (int i = 0; i < 2; ++i) {
        const qint32 stored = i == SpeedSlider ? info.scrollSpeed : info.scrollInterval;
        {
            const QSignalBlocker block(m_scrollFrame->slider(i));
            setScrollSliderValue(i, static_cast<qint16>(stored));
        }
        if (!refused()) onScrollSliderChanged(i);
    }
    m_hiddenFrame = info.hiddenFrame == KeypadFrame ? KeypadFrame : ListFrame;
    setDrawerOpen(info.ticketPreviewOpen != 0);
    m_scrollFrame->lateNightSwitch()->setChecked(info.lateNight != 0);
    sendFrameToBack(m_hiddenFrame);
}

void ConsoleWindow::showBacklight(BacklightLevel level)
{
    QPushButton* lit = m_backlightButtons.at(static_cast<int>(level));
    // The exclusive group releases the button that was lit before.
    if (!lit->isChecked()) lit->setChecked(true);
}

QComboBox* ConsoleWindow::companyList()
{
    return m_drawer->companyList();
}

void ConsoleWindow::setPreviewSize(int width, int height)
{
    m_drawer->preview().setSize(width, height);
    refreshPreview();
}

void ConsoleWindow::setAnnouncementFrameCaption(const QString& text)
{
    m_announcementFrame->setAnnouncementFrameCaption(text);
}

void ConsoleWindow::setAnnouncementFrameEnabled(bool enabled)
{
    // While the display is cleared the frame stays disabled; releasing the clear enables it by the
    // engine's state.
    m_announcementFrame->setAnnouncementFrameEnabled(enabled);
}

void ConsoleWindow::setAnnouncementButtonsEnabled(bool enabled)
{
    m_announcementFrame->setAnnouncementButtonsEnabled(enabled);
}

void ConsoleWindow::setFrameToolTip(const QString& text)
{
    m_announcementFrame->setFrameToolTip(text);
}

bool ConsoleWindow::announceForwardUsable() const
{
    // Exactly when the operator could press 送り: the button and its frame enabled.
    return m_announcementFrame->nextButton()->isEnabled();
}

// --- handlers ------------------------------------------------------------------------------

void ConsoleWindow::sendFrameToBack(int index)
{
    // Every value other than KeypadFrame counts as the list frame, which keeps both index and 1 -
    // index inside the array of two.
    index = index == KeypadFrame ? KeypadFrame : ListFrame;
    m_hiddenFrame = static_cast<qint16>(index);
    QGroupBox* back = m_entryFrames[index];
    QGroupBox* front = m_entryFrames[1 - index];
    back->lower();
    front->raise();
    // The frame behind is covered completely; hiding it keeps it out of the focus chain too.
    back->hide();
    front->show();
}

void ConsoleWindow::onFrameSwitchRequested(int frame)
{
    if (frame != 1 - m_hiddenFrame) return;
    // Focus inside the frame that goes to the back moves to the first control of the other.
    const bool focusInside = m_entryFrames[frame]->isAncestorOf(QApplication::focusWidget());
    sendFrameToBack(frame);
    if (focusInside) {
        QWidget* first = frame == KeypadFrame ? static_cast<QWidget*>(m_listFrame->list(0))
                                              : static_cast<QWidget*>(m_keypadFrame->key(1));
        first->setFocus(Qt::ShortcutFocusReason);
    }
}

void ConsoleWindow::onListChanged(int index)
{
    const int row = m_listFrame->chosenRow(index);
    if (row == m_listRows[index]) return;
    if (refused()) return; // the digit chosen before the wait stays chosen
    m_listRows[index] = row;
    if (row >= 0) emit entryListPicked(index < DigitListFrame::kRouteLists);
}

void ConsoleWindow::onResetClicked(int frame)
{
    if (frame == KeypadFrame)
        emit routeSettingRequested(m_keypadFrame->routeText(), m_keypadFrame->sectionText());
    else
        emit routeSettingRequested(m_listFrame->routeText(), m_listFrame->sectionText());
}

void ConsoleWindow::onDisplayClearToggled(bool cleared)
{
    // The board goes dark before the controls are disabled, and comes back after they are
    // enabled again.
    const std::array<QWidget*, 5> entryAndStepping {
        m_entryFrames[0], m_entryFrames[1], m_stepButtons[0], m_stepButtons[1], m_scrollFrame};
    m_displayCleared = cleared;
    m_announcementFrame->setHeld(cleared);
    if (cleared) {
        emit displayClearToggled(true);
        for (QWidget* w : entryAndStepping)
            w->setEnabled(false);
        m_announcementFrame->setEnabled(false);
        return;
    }
    for (QWidget* w : entryAndStepping)
        w->setEnabled(true);
    emit displayClearToggled(false);
}

void ConsoleWindow::setDrawerOpen(bool open)
{
    m_drawerOpen = open;
    {
        const QSignalBlocker block(m_drawerButton);
        m_drawerButton->setChecked(open);
    }
    // The closed drawer lies beyond the console's edge: hidden, Tab does not walk into it.
    m_drawer->setVisible(open);
    m_drawerButton->setText(open ? QStringLiteral("<<") : QStringLiteral(">>"));
    m_drawerButton->setAccessibleName(m_drawerButton->text());
    m_drawerButton->setToolTip(
        open ? QStringLiteral("整理券プレビューを隠します") : QStringLiteral("整理券プレビューを開きます"));
    fitWidthToDrawer();
}

void ConsoleWindow::fitWidthToDrawer()
{
    const int width = twipsToPx(m_drawerOpen ? kWideTwips : kNarrowTwips);
    setFixedSize(width, consolelayout::kClientHeight);
    // Widened near the screen's right edge, the console moves left so that the drawer is seen.
    if (isVisible()) windowplacement::place(*this, windowplacement::frameCorner(*this));
}

int ConsoleWindow::scrollSliderValue(int slider) const
{
    return m_scrollFrame->value(slider);
}

void ConsoleWindow::setScrollSliderValue(int slider, int value)
{
    m_scrollFrame->setValue(slider, value);
}

void ConsoleWindow::onScrollSliderChanged(int slider)
{
    m_scrollFrame->showValue(slider);
    emit scrollChanged(scrollSliderValue(SpeedSlider), scrollSliderValue(PauseSlider));
}

void ConsoleWindow::closeEvent(QCloseEvent* event)
{
    // Whoever ends the program asks the operator and shuts down first; until it allows the
    // close, the window stays. A close asked for during a blocking wait is dropped.
    if (!m_closeAllowed && refused()) {
        event->ignore();
        return;
    }
    if (!m_closeAllowed) emit closeRequested();
    event->setAccepted(m_closeAllowed);
}
