#include "console/ConsoleWindow.h"

#include "console/ConsoleKeys.h"
#include "console/FocusMark.h"
#include "console/RouteListButton.h"
#include "console/SwitchableFrame.h"
#include "platform/AccessibleValue.h"
#include "platform/Colour.h"
#include "platform/ProgramInfo.h"
#include "platform/Wait.h"
#include "platform/WindowPlacement.h"
#include "widgets/AccessibleInterfaces.h"
#include "widgets/RadioGroup.h"
#include "widgets/WindowKeys.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int kClientHeight = 262;
// The scroll sliders' values at their left and right ends: the speed runs from 2000 down to 1, the
// pause from 3000 down to 0.
constexpr int kSliderLeft[2] = {2000, 3000};
constexpr int kSliderRight[2] = {1, 0};
constexpr int kDefaultPreviewWidth = 230;
constexpr int kDefaultPreviewHeight = 200;
// The controls stand at fixed places and sizes, as on the real console, so their captions keep
// fixed pixel sizes too, whatever size the system's font has (it keeps its face): 12 px is the
// design's 9 pt at 96 dpi, 10 px the keypad's small keys and lists, 15 px (11 pt) its displays.
constexpr int kCaptionPixels = 12;
constexpr int kSmallCaptionPixels = 10;
constexpr int kDisplayPixels = 15;

// A control's name in the form the rest of the program uses, e.g. "List2(3)".
QString indexed(const char* name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

void nameControl(QWidget* w, const QString& objectName, const QString& accessibleName)
{
    w->setObjectName(objectName);
    w->setAccessibleName(accessibleName);
}

QLabel* caption(QWidget* parent, const QString& text, const QRect& geometry,
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(align);
    label->setAccessibleName(text);
    return label;
}

// The rounded key shape: (2, 2) to (28, 25) with a 2 x 2 corner ellipse, which on this small
// scale takes exactly the corner pixel off each corner.
QRegion keyRegion()
{
    QRegion r(2, 2, 26, 23);
    r -= QRegion(2, 2, 1, 1);
    r -= QRegion(27, 2, 1, 1);
    r -= QRegion(2, 24, 1, 1);
    r -= QRegion(27, 24, 1, 1);
    return r;
}

// The console writes white on black, which would draw a scroll bar's arrows white on its light
// arrow buttons: they get dark arrows (grey when disabled).
void darkArrows(QScrollBar* bar)
{
    QPalette p = bar->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::WindowText, Qt::black);
        p.setColor(group, QPalette::ButtonText, Qt::black);
    }
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    bar->setPalette(p);
}

} // namespace

ConsoleWindow::ConsoleWindow(BacklightState& backlight, ticket::PluginCache& plugins, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_backlight(backlight)
    , m_ticketPreview(plugins)
{
    setObjectName(QStringLiteral("frmCtl"));
    setWindowTitle(QStringLiteral("集中操作盤"));
    setAccessibleName(QStringLiteral("集中操作盤"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    QFont captions; // only the size is set: the face follows the application's
    captions.setPixelSize(kCaptionPixels);
    setFont(captions);
    // Before any control is made: an accessibility interface is chosen when first asked for.
    SwitchableFrame::installAccessibility();
    accessiblevalue::installInterfaces();
    windowkeys::install();
    windowkeys::takeProgramKeys(this);

    buildEntryFrames();
    buildRightSide();
    buildScrollFrame();
    buildDrawer();
    bindKeys();
    consolekeys::describeControls(this);
    new FocusMark(this);

    clearPreview();
    refreshPreview();
    sendFrameToBack(ListFrame);
    setDrawerOpen(false);
}

ConsoleWindow::~ConsoleWindow() = default;

void ConsoleWindow::buildEntryFrames()
{
    const QRect frameRect(4, 2, 131, 186);
    QFont small;
    small.setPixelSize(kSmallCaptionPixels);

    // List frame: one list per digit.
    auto* listFrame = new SwitchableFrame(QStringLiteral("系統設定"), this);
    m_entryFrames[ListFrame] = listFrame;
    nameControl(listFrame, indexed("Frame1", ListFrame), QStringLiteral("系統設定"));
    caption(listFrame, QStringLiteral("系　統"), QRect(6, 16, 70, 16), Qt::AlignCenter);
    caption(listFrame, QStringLiteral("区間"), QRect(84, 16, 42, 16), Qt::AlignCenter);
    auto makeList = [&](int x, const QString& name, bool routeList, int index) {
        auto* list = new QListWidget(listFrame);
        // 「系統番号 2 桁目」: what the list is, as the frame's captions above it say.
        nameControl(list, name,
            QStringLiteral("%1 %2 桁目")
                .arg(routeList ? QStringLiteral("系統番号") : QStringLiteral("区間番号"))
                .arg((routeList ? index : index - 5) + 1));
        list->setGeometry(x, 34, 14, 122);
        list->setFont(small);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        for (int d = 0; d <= 9; ++d)
            list->addItem(QString::number(d));
        // All ten digits stay in sight: 12 px rows in a 122 px list.
        list->setUniformItemSizes(true);
        for (int d = 0; d <= 9; ++d) {
            list->item(d)->setTextAlignment(Qt::AlignCenter);
            list->item(d)->setSizeHint(QSize(12, 12));
        }
        connect(list, &QListWidget::itemSelectionChanged, this,
            [this, list, routeList, index] { onListSelectionChanged(list, index, routeList); });
        return list;
    };
    for (int i = 0; i < 5; ++i)
        m_routeDigitLists[i] = makeList(6 + i * 14, indexed("List2", i), true, i);
    for (int j = 0; j < 3; ++j)
        m_sectionDigitLists[j] = makeList(84 + j * 14, indexed("List3", j), false, 5 + j);

    // Keypad frame in the same place.
    auto* keypadFrame = new SwitchableFrame(QStringLiteral("系統設定"), this);
    m_entryFrames[KeypadFrame] = keypadFrame;
    nameControl(keypadFrame, indexed("Frame1", KeypadFrame), QStringLiteral("系統設定"));
    for (int i = 0; i < 2; ++i) {
        m_entryFrames[i]->setGeometry(frameRect);
        m_entryFrames[i]->setAutoFillBackground(true);
        connect(static_cast<SwitchableFrame*>(m_entryFrames[i]), &SwitchableFrame::switchRequested, this,
            [this, i] { onFrameSwitchRequested(i); });
    }

    auto display = [&](int i, const QString& text, const QRect& r, Qt::Alignment align) {
        auto* label = new QLabel(text, keypadFrame);
        nameControl(label, indexed("Label2", i),
            i == 0       ? QStringLiteral("入力した系統番号")
                : i == 2 ? QStringLiteral("入力した区間番号")
                         : QStringLiteral("区切り"));
        label->setGeometry(r);
        label->setAlignment(align);
        return label;
    };
    // The displays tell assistive technology the digits entered (see showKeypadEntry).
    m_keypadRouteDisplay = display(0, QString(), QRect(6, 20, 64, 20), Qt::AlignRight | Qt::AlignVCenter);
    accessiblevalue::set(
        display(1, QStringLiteral("-"), QRect(70, 20, 12, 20), Qt::AlignCenter), QStringLiteral("-"));
    m_keypadSectionDisplay = display(2, QString(), QRect(82, 20, 42, 20), Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* label : {m_keypadRouteDisplay, m_keypadSectionDisplay}) {
        accessiblevalue::set(label, QString());
        label->setAutoFillBackground(true);
        QPalette p = label->palette();
        p.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
        p.setColor(QPalette::WindowText, QColor(0xFF, 0xB0, 0x30));
        label->setPalette(p);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        QFont f;
        f.setPixelSize(kDisplayPixels);
        f.setBold(true);
        label->setFont(f);
    }

    // Keys in three rows: 1 2 3 系統 / 4 5 6 区間 / 7 8 9 0.
    static constexpr int layout[3][4] = {{1, 2, 3, 10}, {4, 5, 6, 11}, {7, 8, 9, 0}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            const int index = layout[r][c];
            const QString text = index < 10 ? QString::number(index)
                                            : (index == 10 ? QStringLiteral("系統") : QStringLiteral("区間"));
            auto* key = new QPushButton(text, keypadFrame);
            nameControl(key, indexed("CommandButton1", index), text);
            key->setGeometry(6 + c * 30, 46 + r * 28, 30, 27);
            if (index >= 10) key->setFont(small);
            key->setFocusPolicy(Qt::StrongFocus);
            connect(key, &QPushButton::clicked, this, [this, index] { onKeypadKey(index); });
            m_keypadKeys[index] = key;
        }
    }

    // A route picked by name goes into the keypad's route display and is set as its reset would.
    m_routeList = new RouteListButton(keypadFrame);
    m_routeList->setGeometry(6, 131, 119, 24);
    m_routeList->setFont(small);
    connect(m_routeList, &RouteListButton::routePicked, this, [this](const QString& number) {
        showKeypadEntry(number, m_keypadSectionDisplay->text());
        onResetClicked(KeypadFrame);
    });

    for (int i = 0; i < 2; ++i) {
        QPushButton* reset = new QPushButton(QStringLiteral("リセット"), m_entryFrames[i]);
        nameControl(reset, indexed("Command1", i), QStringLiteral("リセット"));
        reset->setGeometry(6, 158, 119, 22);
        connect(reset, &QPushButton::clicked, this, [this, i] { onResetClicked(i); });
        m_resetButtons[i] = reset;
    }
}

void ConsoleWindow::buildRightSide()
{
    const QString back = QStringLiteral("データ戻し"), next = QStringLiteral("データ送り");
    for (int i = 0; i < 2; ++i) {
        const QString& text = i == 0 ? back : next;
        m_stepButtons[i] = new QPushButton(text, this);
        nameControl(m_stepButtons[i], indexed("Command2", i), text);
        m_stepButtons[i]->setGeometry(i == 0 ? 139 : 212, 6, 70, 34);
        m_stepButtons[i]->setEnabled(false);
        connect(m_stepButtons[i], &QPushButton::clicked, this, [this, i] {
            if (!refusedNow()) emit stepRequested(i);
        });
    }
    m_displayClearButton = new QPushButton(QStringLiteral("表示消去"), this);
    nameControl(m_displayClearButton, QStringLiteral("Check1"), QStringLiteral("表示消去"));
    m_displayClearButton->setCheckable(true);
    m_displayClearButton->setGeometry(285, 6, 70, 34);
    m_displayClearButton->setEnabled(false);
    // Toggled, not clicked: a click, the space key and the accessibility action Toggle (which
    // only toggles) all end here, and the button shows what the program did.
    connect(m_displayClearButton, &QPushButton::toggled, this, [this](bool checked) {
        if (checked == m_displayCleared) return;
        if (refusedNow()) {
            showProgramStateLater();
            return;
        }
        onDisplayClearToggled(checked);
    });

    m_backlightFrame = new QGroupBox(QStringLiteral("バックライト"), this);
    nameControl(m_backlightFrame, QStringLiteral("Frame3"), QStringLiteral("バックライト"));
    m_backlightFrame->setAccessibleDescription(
        QStringLiteral("運賃表示器のバックライトを選びます（← / → で選べます）"));
    m_backlightFrame->setGeometry(139, 42, 216, 40);
    m_backlightGroup = new QButtonGroup(this);
    m_backlightGroup->setExclusive(true);
    const QString names[3] = {QStringLiteral("OFF"), QStringLiteral("ON1"), QStringLiteral("ON2")};
    for (int i = 0; i < 3; ++i) {
        m_backlightButtons[i] = new QPushButton(names[i], m_backlightFrame);
        nameControl(m_backlightButtons[i], indexed("Option4", i), names[i]);
        m_backlightButtons[i]->setCheckable(true);
        m_backlightButtons[i]->setGeometry(6 + i * 69, 15, 66, 21);
        m_backlightGroup->addButton(m_backlightButtons[i], i);
    }
    // One choice of three: the arrow keys move in it, a screen reader hears radio buttons.
    radiogroup::make({m_backlightButtons[0], m_backlightButtons[1], m_backlightButtons[2]});
    showBacklight(m_backlight.level());
    // A button that becomes checked (by a click, the space key or the accessibility action
    // Toggle) selects its level; a click on the lit button selects it again, which applies its
    // picture anew. A click that checked its button has selected already.
    connect(m_backlightGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (!checked || static_cast<int>(m_backlight.level()) == id) return;
        if (refusedNow()) {
            showProgramStateLater();
            return;
        }
        m_backlightToggled = id;
        QTimer::singleShot(0, this, [this] { m_backlightToggled = -1; });
        m_backlight.select(static_cast<BacklightLevel>(id));
    });
    connect(m_backlightGroup, &QButtonGroup::idClicked, this, [this](int id) {
        const bool selectedByToggle = m_backlightToggled == id;
        m_backlightToggled = -1;
        if (selectedByToggle || refusedNow()) return;
        m_backlight.select(static_cast<BacklightLevel>(id));
    });
    connect(&m_backlight, &BacklightState::selected, this, &ConsoleWindow::showBacklight);

    // The announcement frame at its design place and size.
    m_announcementFrame = new QGroupBox(QStringLiteral("音合使用不可"), this);
    nameControl(m_announcementFrame, QStringLiteral("grpQ_Tape"), QStringLiteral("案内放送"));
    m_announcementFrame->setAccessibleDescription(QStringLiteral("車内の案内放送を送り、戻し、止めます"));
    m_announcementFrame->setGeometry(twipsToPx(2085), twipsToPx(1260), twipsToPx(1290), twipsToPx(1275));
    m_announcementFrame->setAutoFillBackground(true);
    {
        QPalette p = m_announcementFrame->palette();
        p.setColor(QPalette::Window, colorFromBgr(0x00969696));
        p.setColor(QPalette::WindowText, colorFromBgr(0x0000FFFF));
        m_announcementFrame->setPalette(p);
    }
    auto announcementButton
        = [&](const char* name, const QString& text, int x, int y, int w, int h, bool green) {
              auto* b = new QPushButton(text, m_announcementFrame);
              nameControl(b, QLatin1String(name), text);
              b->setGeometry(twipsToPx(x), twipsToPx(y), twipsToPx(w), twipsToPx(h));
              b->setEnabled(false);
              // Black captions while the button can be pressed; a disabled one (and every button of
              // the disabled frame) keeps its face colour but greys its caption, so it does not look
              // pressable.
              QPalette p = b->palette();
              for (auto group : {QPalette::Active, QPalette::Inactive})
                  p.setColor(group, QPalette::ButtonText, Qt::black);
              p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
              if (green) p.setColor(QPalette::Button, colorFromBgr(0x0000C000));
              b->setPalette(p);
              return b;
          };
    m_announceBackButton = announcementButton("cmdTapeBack", QStringLiteral("戻し"), 75, 225, 585, 690, true);
    m_announceNextButton
        = announcementButton("cmdTapeNext", QStringLiteral("送り"), 660, 225, 570, 690, true);
    m_announcementStopButton
        = announcementButton("cmdTapeStop", QStringLiteral("■"), 75, 930, 585, 300, false);
    m_voiceButton = announcementButton("cmdTapeSet", QStringLiteral("調整"), 660, 930, 570, 300, false);
    m_announcementFrame->setEnabled(false);
    connect(m_announceNextButton, &QPushButton::clicked, this, [this] {
        if (!refusedNow()) emit announceNextRequested();
    });
    connect(m_announceBackButton, &QPushButton::clicked, this, [this] {
        if (!refusedNow()) emit announceBackRequested();
    });
    connect(m_announcementStopButton, &QPushButton::clicked, this, [this] {
        if (!refusedNow()) emit announcementStopRequested();
    });
    connect(m_voiceButton, &QPushButton::clicked, this, [this] {
        if (refusedNow()) return;
        emit voiceSettingsRequested();
        takeFocus(m_voiceButton);
    });

    m_optionsButton = new QPushButton(QStringLiteral("設定..."), this);
    nameControl(m_optionsButton, QStringLiteral("Command4"), QStringLiteral("設定..."));
    m_optionsButton->setGeometry(229, 88, 126, 24);
    connect(m_optionsButton, &QPushButton::clicked, this, [this] {
        if (refusedNow()) return;
        emit optionsRequested();
        takeFocus(m_optionsButton);
    });
    m_versionButton = new QPushButton(QStringLiteral("ﾊﾞｰｼﾞｮﾝ"), this);
    nameControl(m_versionButton, QStringLiteral("Command8"), QStringLiteral("ﾊﾞｰｼﾞｮﾝ"));
    m_versionButton->setGeometry(229, 116, 126, 24);
    connect(m_versionButton, &QPushButton::clicked, this, [this] {
        if (refusedNow()) return;
        emit versionRequested();
        takeFocus(m_versionButton);
    });
    m_drawerButton = new QPushButton(QStringLiteral(">>"), this);
    nameControl(m_drawerButton, QStringLiteral("Check4"), QStringLiteral(">>"));
    m_drawerButton->setCheckable(true);
    m_drawerButton->setToolTip(QStringLiteral("整理券プレビューを開きます"));
    m_drawerButton->setGeometry(229, 144, 126, 25);
    connect(m_drawerButton, &QPushButton::toggled, this, [this](bool checked) {
        if (checked == m_drawerOpen) return;
        if (refusedNow()) {
            showProgramStateLater();
            return;
        }
        setDrawerOpen(checked);
    });
}

void ConsoleWindow::buildScrollFrame()
{
    m_scrollFrame = new QGroupBox(this);
    nameControl(m_scrollFrame, QStringLiteral("Frame6"), QStringLiteral("停留所名のスクロール"));
    m_scrollFrame->setAccessibleDescription(QStringLiteral("停留所名の流れる速さと間隔、深夜料金"));
    m_scrollFrame->setGeometry(4, 190, 351, 68);
    const QString captions[2] = {QStringLiteral("ｽｸﾛｰﾙ速度"), QStringLiteral("ｽｸﾛｰﾙ間隔")};
    for (int i = 0; i < 2; ++i) {
        const int y = 6 + i * 20;
        caption(m_scrollFrame, captions[i], QRect(6, y, 66, 18));
        QScrollBar* slider = new QScrollBar(Qt::Horizontal, m_scrollFrame);
        m_scrollSliders[i] = slider;
        nameControl(slider, indexed("HScroll1", i),
            i == SpeedSlider ? QStringLiteral("スクロール速度") : QStringLiteral("スクロール間隔"));
        slider->setGeometry(74, y + 1, 220, 16);
        // The bar itself runs 0 .. span left to right; the slider's value is its left value
        // minus that position (see scrollSliderValue), so arrows and thumb move the natural way.
        slider->setRange(0, kSliderLeft[i] - kSliderRight[i]);
        slider->setSingleStep(1);
        slider->setPageStep(i == SpeedSlider ? 100 : 150);
        slider->setTracking(false); // the value is taken when the operator lets go
        // Reachable by Tab and worked by the arrow keys (see eventFilter).
        slider->setFocusPolicy(Qt::StrongFocus);
        slider->installEventFilter(this);
        accessiblevalue::markReversed(slider, kSliderLeft[i]);
        darkArrows(slider);
        slider->setValue(slider->maximum());
        m_scrollValueLabels[i] = new QLabel(QString::number(kSliderRight[i]), m_scrollFrame);
        nameControl(m_scrollValueLabels[i], indexed("Label1", i),
            i == SpeedSlider ? QStringLiteral("スクロール速度の値") : QStringLiteral("スクロール間隔の値"));
        m_scrollValueLabels[i]->setAccessibleDescription(QStringLiteral("左のスライダーの今の値"));
        accessiblevalue::set(m_scrollValueLabels[i], m_scrollValueLabels[i]->text());
        m_scrollValueLabels[i]->setGeometry(298, y, 46, 18);
        m_scrollValueLabels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        connect(slider, &QScrollBar::valueChanged, this, [this, i] { onScrollSliderChanged(i); });
    }
    auto* late = new QCheckBox(QStringLiteral("深夜料金"), m_scrollFrame);
    nameControl(late, QStringLiteral("Check2"), QStringLiteral("深夜料金"));
    late->setGeometry(6, 46, 120, 18);
    m_lateNightSwitch = late;
    connect(late, &QCheckBox::toggled, this, [this](bool checked) {
        if (checked == m_lateNight) return;
        if (refusedNow()) {
            showProgramStateLater();
            return;
        }
        m_lateNight = checked;
    });
}

void ConsoleWindow::buildDrawer()
{
    const int x = twipsToPx(kNarrowTwips) + 6;
    m_drawerTitle = caption(this, QStringLiteral("整理券プレビュー"), QRect(x, 6, 230, 16));
    m_drawerTitle->setObjectName(QStringLiteral("Label4"));
    m_companyList = new QComboBox(this);
    nameControl(m_companyList, QStringLiteral("Combo1"), QStringLiteral("会社"));
    m_companyList->view()->setAccessibleName(QStringLiteral("会社の一覧"));
    m_companyList->view()->setAccessibleDescription(QStringLiteral("整理券に印刷する会社を選びます"));
    m_companyList->setGeometry(x, 24, 230, 22);
    m_companyList->installEventFilter(this);
    connect(m_companyList, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index == m_companyIndex) return;
        if (refusedNow()) {
            showProgramStateLater();
            return;
        }
        m_companyIndex = index;
    });

    // The box takes the plug-in's size; a ticket taller or wider than the drawer scrolls.
    auto* view = new QScrollArea(this);
    m_previewView = view;
    view->setObjectName(QStringLiteral("previewView"));
    view->setAccessibleName(QStringLiteral("整理券プレビュー"));
    view->setGeometry(x, 50, 230, kClientHeight - 54);
    view->setFrameShape(QFrame::NoFrame);
    view->setWidgetResizable(false);
    view->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    {
        QPalette p = view->palette();
        p.setColor(QPalette::Window, Qt::black);
        view->setPalette(p);
        view->viewport()->setPalette(p);
    }
    darkArrows(view->horizontalScrollBar());
    darkArrows(view->verticalScrollBar());
    m_ticketPreviewBox = new QLabel;
    nameControl(m_ticketPreviewBox, QStringLiteral("picSeirikenPrev"), QStringLiteral("整理券の見本"));
    m_ticketPreviewBox->setAccessibleDescription(
        QStringLiteral("整理券プレビューで印刷される整理券。右クリックでコピーできます"));
    m_ticketPreviewBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_ticketPreviewBox->setAutoFillBackground(true);
    {
        QPalette p = m_ticketPreviewBox->palette();
        p.setColor(QPalette::Window, Qt::white);
        m_ticketPreviewBox->setPalette(p);
    }
    m_ticketPreviewBox->resize(kDefaultPreviewWidth, kDefaultPreviewHeight);
    m_ticketPreviewBox->installEventFilter(this);
    view->setWidget(m_ticketPreviewBox);
    m_ticketPreview.setSize(kDefaultPreviewWidth, kDefaultPreviewHeight);

    m_previewMenu = new QMenu(this);
    m_previewMenu->setObjectName(QStringLiteral("MnuHide"));
    QAction* copy = m_previewMenu->addAction(QStringLiteral("コピー(&C)"));
    copy->setObjectName(QStringLiteral("MnuHideCopy"));
    connect(copy, &QAction::triggered, this, &ConsoleWindow::copyTicketPreview);
}

void ConsoleWindow::shapeKeypadKeys()
{
    const QRegion shape = keyRegion();
    for (int i = 0; i < 12; ++i) {
        m_keyShapes[i] = shape;
        m_keypadKeys[i]->setMask(m_keyShapes[i]);
        m_keypadKeys[i]->update();
    }
}

void ConsoleWindow::releaseKeypadShapes()
{
    for (int i = 0; i < 12; ++i) {
        m_keyShapes[i] = QRegion();
        m_keypadKeys[i]->clearMask();
    }
}

void ConsoleWindow::showKeypadEntry(const QString& routeText, const QString& sectionText)
{
    m_keypadRouteDisplay->setText(routeText);
    m_keypadSectionDisplay->setText(sectionText);
    accessiblevalue::set(m_keypadRouteDisplay, routeText);
    accessiblevalue::set(m_keypadSectionDisplay, sectionText);
}

void ConsoleWindow::respectWait(const IWait& wait)
{
    m_wait = &wait;
}

bool ConsoleWindow::refusedNow() const
{
    return m_wait != nullptr && m_wait->isRunning();
}

void ConsoleWindow::showProgramStateLater()
{
    // After the toggle that was refused has finished (a button group settles its buttons after
    // the signal).
    QTimer::singleShot(0, this, &ConsoleWindow::showProgramState);
}

void ConsoleWindow::showProgramState()
{
    {
        const QSignalBlocker block(m_displayClearButton);
        m_displayClearButton->setChecked(m_displayCleared);
    }
    {
        const QSignalBlocker block(m_drawerButton);
        m_drawerButton->setChecked(m_drawerOpen);
    }
    {
        const QSignalBlocker block(m_lateNightSwitch);
        m_lateNightSwitch->setChecked(m_lateNight);
    }
    {
        const QSignalBlocker block(m_companyList);
        m_companyList->setCurrentIndex(m_companyIndex);
    }
    {
        const QSignalBlocker blockGroup(m_backlightGroup);
        const std::array<QSignalBlocker, 3> blockButtons {QSignalBlocker(m_backlightButtons[0]),
            QSignalBlocker(m_backlightButtons[1]), QSignalBlocker(m_backlightButtons[2])};
        showBacklight(m_backlight.level());
    }
}

// --- ports ---------------------------------------------------------------------------------

void ConsoleWindow::enableSteppingControls()
{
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
    return static_cast<qint16>(m_companyList->currentIndex());
}

void ConsoleWindow::clearPreview()
{
    m_ticketPreview.clear();
}

void ConsoleWindow::drawTicket(const QString& pluginPath, const QByteArray& stopName, const QByteArray& date,
    const QByteArray& time, qint32 route, qint16 ticketNumber, qint16 stopPosition, qint16 companyIndex)
{
    m_ticketPreview.draw(pluginPath, stopName, date, time, route, ticketNumber, stopPosition, companyIndex);
}

void ConsoleWindow::refreshPreview()
{
    // A plug-in of another size than the box resizes the picture; the box follows it.
    const QImage& image = m_ticketPreview.image();
    if (m_ticketPreviewBox->size() != image.size()) m_ticketPreviewBox->resize(image.size());
    m_ticketPreviewBox->setPixmap(QPixmap::fromImage(image));
    m_ticketPreviewBox->update();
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

void ConsoleWindow::showMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("ミモザ"), text, QMessageBox::Ok, this);
    box.exec();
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
            const QSignalBlocker block(m_scrollSliders[i]);
            setScrollSliderValue(i, static_cast<qint16>(stored));
        }
        onScrollSliderChanged(i);
    }
    m_hiddenFrame = info.hiddenFrame == KeypadFrame ? KeypadFrame : ListFrame;
    setDrawerOpen(info.ticketPreviewOpen != 0);
    m_lateNightSwitch->setChecked(info.lateNight != 0);
    sendFrameToBack(m_hiddenFrame);
}

void ConsoleWindow::showBacklight(BacklightLevel level)
{
    QPushButton* lit = m_backlightButtons.at(static_cast<int>(level));
    if (!lit->isChecked()) lit->setChecked(true);
}

QComboBox* ConsoleWindow::companyList()
{
    return m_companyList;
}

void ConsoleWindow::setPreviewSize(int width, int height)
{
    m_ticketPreview.setSize(width, height);
    refreshPreview();
}

void ConsoleWindow::setAnnouncementFrameCaption(const QString& text)
{
    m_announcementFrame->setTitle(text);
}

void ConsoleWindow::setAnnouncementFrameEnabled(bool enabled)
{
    // While the display is cleared the frame stays disabled (a speech engine that comes up late
    // must not open it); releasing the clear enables it by the engine's state.
    m_announcementFrame->setEnabled(enabled && !m_displayCleared);
}

void ConsoleWindow::setAnnouncementButtonsEnabled(bool enabled)
{
    for (auto* b : {m_announceNextButton, m_announceBackButton, m_announcementStopButton, m_voiceButton})
        b->setEnabled(enabled);
}

void ConsoleWindow::setFrameToolTip(const QString& text)
{
    m_announcementFrame->setToolTip(text);
}

// --- handlers ------------------------------------------------------------------------------

void ConsoleWindow::sendFrameToBack(int index)
{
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
    if (refusedNow() || frame != 1 - m_hiddenFrame) return;
    // Focus inside the frame that goes to the back moves to the first control of the other.
    const bool focusInside = m_entryFrames[frame]->isAncestorOf(QApplication::focusWidget());
    sendFrameToBack(frame);
    if (focusInside) {
        QWidget* first = frame == KeypadFrame ? static_cast<QWidget*>(m_routeDigitLists[0])
                                              : static_cast<QWidget*>(m_keypadKeys[1]);
        first->setFocus(Qt::ShortcutFocusReason);
    }
}

void ConsoleWindow::onListSelectionChanged(QListWidget* list, int index, bool routeList)
{
    const QList<QListWidgetItem*> selected = list->selectedItems();
    const int row = selected.isEmpty() ? -1 : list->row(selected.first());
    if (row == m_listRows[index]) return;
    if (refusedNow()) {
        // The digit chosen before the wait stays chosen.
        const QSignalBlocker block(list);
        list->clearSelection();
        if (m_listRows[index] >= 0) list->item(m_listRows[index])->setSelected(true);
        return;
    }
    m_listRows[index] = row;
    if (row >= 0) emit entryListPicked(routeList);
}

void ConsoleWindow::onResetClicked(int frame)
{
    if (refusedNow()) return;
    QString routeText, sectionText;
    if (frame == KeypadFrame) {
        routeText = m_keypadRouteDisplay->text();
        sectionText = m_keypadSectionDisplay->text();
    } else {
        for (auto* list : m_routeDigitLists) {
            if (!list->selectedItems().isEmpty()) routeText += list->selectedItems().first()->text();
        }
        for (auto* list : m_sectionDigitLists) {
            if (!list->selectedItems().isEmpty()) sectionText += list->selectedItems().first()->text();
        }
    }
    emit routeSettingRequested(routeText, sectionText);
}

void ConsoleWindow::onKeypadKey(int key)
{
    if (refusedNow()) return;
    emit keypadKeyPressed(key, m_keypadRouteDisplay->text(), m_keypadSectionDisplay->text());
}

void ConsoleWindow::onDisplayClearToggled(bool cleared)
{
    // The board goes dark before the controls are disabled, and comes back after they are
    // enabled again.
    const std::array<QWidget*, 5> entryAndStepping {
        m_entryFrames[0], m_entryFrames[1], m_stepButtons[0], m_stepButtons[1], m_scrollFrame};
    m_displayCleared = cleared;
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
    for (QWidget* w :
        {static_cast<QWidget*>(m_drawerTitle), static_cast<QWidget*>(m_companyList), m_previewView})
        w->setVisible(open);
    m_drawerButton->setText(open ? QStringLiteral("<<") : QStringLiteral(">>"));
    m_drawerButton->setAccessibleName(m_drawerButton->text());
    m_drawerButton->setToolTip(
        open ? QStringLiteral("整理券プレビューを隠します") : QStringLiteral("整理券プレビューを開きます"));
    fitWidthToDrawer();
}

void ConsoleWindow::fitWidthToDrawer()
{
    const int width = twipsToPx(m_drawerOpen ? kWideTwips : kNarrowTwips);
    setFixedSize(width, kClientHeight);
    // Widened near the screen's right edge, the console moves left so that the drawer is seen.
    if (isVisible()) windowplacement::place(*this, windowplacement::frameCorner(*this));
}

int ConsoleWindow::scrollSliderValue(int slider) const
{
    return kSliderLeft[slider] - m_scrollSliders[slider]->value();
}

void ConsoleWindow::setScrollSliderValue(int slider, int value)
{
    const int v = std::clamp(value, kSliderRight[slider], kSliderLeft[slider]);
    m_scrollSliders[slider]->setValue(kSliderLeft[slider] - v);
}

void ConsoleWindow::onScrollSliderChanged(int slider)
{
    if (refusedNow()) {
        // Back to the value the label shows, which the sign runs with.
        const QSignalBlocker block(m_scrollSliders[slider]);
        setScrollSliderValue(slider, m_scrollValueLabels[slider]->text().toInt());
        return;
    }
    m_scrollValueLabels[slider]->setText(QString::number(scrollSliderValue(slider)));
    accessiblevalue::set(m_scrollValueLabels[slider], m_scrollValueLabels[slider]->text());
    emit scrollChanged(scrollSliderValue(SpeedSlider), scrollSliderValue(PauseSlider));
}

void ConsoleWindow::copyTicketPreview()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(m_ticketPreview.image());
}

bool ConsoleWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The focused company list takes every key itself (its arrows, pages, type-ahead).
    if (watched == m_companyList && event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    // A focused slider takes the arrow keys itself (elsewhere they are the announcement keys) and
    // moves its thumb the way the key points; a scroll bar's own keys run the other way.
    const auto slider = std::find(m_scrollSliders.begin(), m_scrollSliders.end(), watched);
    if (slider != m_scrollSliders.end()
        && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
        // Ctrl with an arrow moves by a page (Page Up / Page Down are the stepping keys).
        const bool page = static_cast<QKeyEvent*>(event)->modifiers().testFlag(Qt::ControlModifier);
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
            action = page ? QAbstractSlider::SliderPageStepSub : QAbstractSlider::SliderSingleStepSub;
            break;
        case Qt::Key_Right:
            action = page ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderSingleStepAdd;
            break;
        case Qt::Key_Home:
            action = QAbstractSlider::SliderToMinimum;
            break;
        case Qt::Key_End:
            action = QAbstractSlider::SliderToMaximum;
            break;
        default:
            break;
        }
        if (action != QAbstractSlider::SliderNoAction) {
            if (event->type() == QEvent::KeyPress) (*slider)->triggerAction(action);
            event->accept();
            return true;
        }
    }
    if (watched == m_ticketPreviewBox && event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::RightButton) {
            m_previewMenu->popup(me->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ConsoleWindow::closeEvent(QCloseEvent* event)
{
    // Whoever ends the program asks the operator and shuts down first; until it allows the
    // close, the window stays. A close asked for during a blocking wait is dropped.
    if (!m_closeAllowed && refusedNow()) {
        event->ignore();
        return;
    }
    if (!m_closeAllowed) emit closeRequested();
    event->setAccepted(m_closeAllowed);
}

void ConsoleWindow::bindKeys()
{
    using consolekeys::bindKey;
    for (int d = 0; d <= 9; ++d)
        bindKey(this, QKeySequence(Qt::Key_0 + d), {m_keypadKeys[d]});
    bindKey(this, QKeySequence(Qt::Key_Slash), {m_keypadKeys[10]});
    bindKey(this, QKeySequence(Qt::Key_Asterisk), {m_keypadKeys[11]});
    // The reset of the frame in front (the other one is hidden).
    for (Qt::Key enter : {Qt::Key_Enter, Qt::Key_Return})
        bindKey(this, QKeySequence(enter), {m_resetButtons[ListFrame], m_resetButtons[KeypadFrame]});
    bindKey(this, QKeySequence(Qt::Key_PageDown), {m_stepButtons[1]});
    bindKey(this, QKeySequence(Qt::Key_PageUp), {m_stepButtons[0]});
    bindKey(this, QKeySequence(Qt::Key_Right), {m_announceNextButton});
    bindKey(this, QKeySequence(Qt::Key_Left), {m_announceBackButton});
    bindKey(this, QKeySequence(Qt::Key_Plus), [this] {
        if (m_entryFrames[1 - m_hiddenFrame]->isEnabled()) onFrameSwitchRequested(1 - m_hiddenFrame);
    });
}
