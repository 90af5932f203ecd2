#include "ConsoleWindow.h"

#include "Colour.h"

#include "CompanionLib.h"
#include "Cp932.h"
#include "OptionStore.h"
#include "ProgramInfo.h"
#include "Version.h"
#include "VersionText.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QGuiApplication>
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
#include <algorithm>


namespace {

constexpr int kClientHeight = 262;
// The sliders' values at their left and right ends: the speed runs from 2000 down to 1, the
// pause from 3000 down to 0.
constexpr int kSliderLeft[2] = {2000, 3000};
constexpr int kSliderRight[2] = {1, 0};
constexpr int kDefaultPreviewWidth = 230;
constexpr int kDefaultPreviewHeight = 200;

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

ConsoleWindow::ConsoleWindow(const OptionStore& options, IFareBoard& panel, QWidget* displayWindow, ConsoleLinks links,
    QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_options(options)
    , m_panel(panel)
    , m_display(displayWindow)
    , m_links(std::move(links))
{
    setObjectName(QStringLiteral("frmCtl"));
    setWindowTitle(QStringLiteral("集中操作盤"));
    setAccessibleName(QStringLiteral("集中操作盤"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    buildInputFrames();
    buildRightSide();
    buildSliders();
    buildDrawer();

    clearPreview();
    refreshPreview();
    sendFrameToBack(0);
    applyWidth();
}

ConsoleWindow::~ConsoleWindow() = default;

void ConsoleWindow::buildInputFrames()
{
    const QRect frameRect(4, 2, 131, 186);
    QFont small = font();
    small.setPixelSize(10);

    // List frame: one list per digit.
    Frame1[0] = new QGroupBox(QStringLiteral("系統設定"), this);
    nameControl(Frame1[0], indexed("Frame1", 0), QStringLiteral("系統設定"));
    caption(Frame1[0], QStringLiteral("系　統"), QRect(6, 16, 70, 16), Qt::AlignCenter);
    caption(Frame1[0], QStringLiteral("区間"), QRect(84, 16, 42, 16), Qt::AlignCenter);
    auto makeList = [&](int x, const QString& name, bool routeList) {
        auto* list = new QListWidget(Frame1[0]);
        nameControl(list, name, name);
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
        connect(list, &QListWidget::itemSelectionChanged, this, [this, list, routeList] {
            if (!list->selectedItems().isEmpty() && m_links.listSelected) m_links.listSelected(routeList);
        });
        return list;
    };
    for (int i = 0; i < 5; ++i)
        List2[i] = makeList(6 + i * 14, indexed("List2", i), true);
    for (int j = 0; j < 3; ++j)
        List3[j] = makeList(84 + j * 14, indexed("List3", j), false);

    // Keypad frame in the same place.
    Frame1[1] = new QGroupBox(QStringLiteral("系統設定"), this);
    nameControl(Frame1[1], indexed("Frame1", 1), QStringLiteral("系統設定"));
    Frame1[1]->setAccessibleDescription(indexed("Frame1", 1));
    Frame1[0]->setAccessibleDescription(indexed("Frame1", 0));
    for (auto* f : Frame1) {
        f->setGeometry(frameRect);
        f->setAutoFillBackground(true);
        f->installEventFilter(this);
    }

    auto display = [&](int i, const QString& text, const QRect& r, Qt::Alignment align) {
        auto* label = new QLabel(text, Frame1[1]);
        nameControl(label, indexed("Label2", i), indexed("Label2", i));
        label->setGeometry(r);
        label->setAlignment(align);
        return label;
    };
    Label2[0] = display(0, QString(), QRect(6, 20, 64, 20), Qt::AlignRight | Qt::AlignVCenter);
    Label2[1] = display(1, QStringLiteral("-"), QRect(70, 20, 12, 20), Qt::AlignCenter);
    Label2[2] = display(2, QString(), QRect(82, 20, 42, 20), Qt::AlignRight | Qt::AlignVCenter);
    for (int i : {0, 2}) {
        Label2[i]->setAutoFillBackground(true);
        QPalette p = Label2[i]->palette();
        p.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
        p.setColor(QPalette::WindowText, QColor(0xFF, 0xB0, 0x30));
        Label2[i]->setPalette(p);
        Label2[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        QFont f = Label2[i]->font();
        f.setPointSizeF(11);
        f.setBold(true);
        Label2[i]->setFont(f);
    }

    // Keys in three rows: 1 2 3 系統 / 4 5 6 区間 / 7 8 9 0.
    static constexpr int layout[3][4] = {{1, 2, 3, 10}, {4, 5, 6, 11}, {7, 8, 9, 0}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            const int index = layout[r][c];
            const QString text = index < 10 ? QString::number(index)
                                            : (index == 10 ? QStringLiteral("系統") : QStringLiteral("区間"));
            auto* key = new QPushButton(text, Frame1[1]);
            nameControl(key, indexed("CommandButton1", index), text);
            key->setGeometry(6 + c * 30, 46 + r * 28, 30, 27);
            key->setFont(index < 10 ? font() : small);
            key->setFocusPolicy(Qt::NoFocus);
            connect(key, &QPushButton::clicked, this, [this, index] { onKeypad(index); });
            CommandButton1[index] = key;
        }
    }

    for (int i = 0; i < 2; ++i) {
        Command1[i] = new QPushButton(QStringLiteral("リセット"), Frame1[i]);
        nameControl(Command1[i], indexed("Command1", i), QStringLiteral("リセット"));
        Command1[i]->setAccessibleDescription(indexed("Command1", i));
        Command1[i]->setGeometry(6, 158, 119, 22);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { onReset(i); });
    }
}

void ConsoleWindow::buildRightSide()
{
    const QString back = QStringLiteral("データ戻し"), next = QStringLiteral("データ送り");
    Command2[0] = new QPushButton(back, this);
    nameControl(Command2[0], indexed("Command2", 0), back);
    Command2[0]->setGeometry(139, 6, 70, 34);
    Command2[1] = new QPushButton(next, this);
    nameControl(Command2[1], indexed("Command2", 1), next);
    Command2[1]->setGeometry(212, 6, 70, 34);
    for (int i = 0; i < 2; ++i) {
        Command2[i]->setEnabled(false);
        connect(Command2[i], &QPushButton::clicked, this, [this, i] {
            if (m_links.step) m_links.step(i);
        });
    }
    Check1 = new QPushButton(QStringLiteral("表示消去"), this);
    nameControl(Check1, QStringLiteral("Check1"), QStringLiteral("表示消去"));
    Check1->setCheckable(true);
    Check1->setGeometry(285, 6, 70, 34);
    Check1->setEnabled(false);
    connect(Check1, &QPushButton::clicked, this, &ConsoleWindow::onDisplayClear);

    frameBacklight = new QGroupBox(QStringLiteral("バックライト"), this);
    nameControl(frameBacklight, QStringLiteral("Frame3"), QStringLiteral("バックライト"));
    frameBacklight->setGeometry(139, 42, 216, 40);
    m_backlightGroup = new QButtonGroup(this);
    m_backlightGroup->setExclusive(true);
    const QString names[3] = {QStringLiteral("OFF"), QStringLiteral("ON1"), QStringLiteral("ON2")};
    for (int i = 0; i < 3; ++i) {
        Option4[i] = new QPushButton(names[i], frameBacklight);
        nameControl(Option4[i], indexed("Option4", i), names[i]);
        Option4[i]->setCheckable(true);
        Option4[i]->setGeometry(6 + i * 69, 15, 66, 21);
        m_backlightGroup->addButton(Option4[i], i);
    }
    Option4[0]->setChecked(true);
    connect(m_backlightGroup, &QButtonGroup::idClicked, this,
        [this](int id) { selectBacklight(static_cast<qint16>(id)); });

    // The announcement frame at its design place and size.
    grpQ_Tape = new QGroupBox(QStringLiteral("音合使用不可"), this);
    nameControl(grpQ_Tape, QStringLiteral("grpQ_Tape"), QStringLiteral("grpQ_Tape"));
    grpQ_Tape->setGeometry(twipsToPx(2085), twipsToPx(1260), twipsToPx(1290), twipsToPx(1275));
    grpQ_Tape->setAutoFillBackground(true);
    {
        QPalette p = grpQ_Tape->palette();
        p.setColor(QPalette::Window, colorFromBgr(0x00969696));
        p.setColor(QPalette::WindowText, colorFromBgr(0x0000FFFF));
        grpQ_Tape->setPalette(p);
    }
    auto tapeButton = [&](const char* name, const QString& text, int x, int y, int w, int h, bool green) {
        auto* b = new QPushButton(text, grpQ_Tape);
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
    cmdTapeBack = tapeButton("cmdTapeBack", QStringLiteral("戻し"), 75, 225, 585, 690, true);
    cmdTapeNext = tapeButton("cmdTapeNext", QStringLiteral("送り"), 660, 225, 570, 690, true);
    cmdTapeStop = tapeButton("cmdTapeStop", QStringLiteral("■"), 75, 930, 585, 300, false);
    cmdTapeSet = tapeButton("cmdTapeSet", QStringLiteral("調整"), 660, 930, 570, 300, false);
    grpQ_Tape->setEnabled(false);
    connect(cmdTapeNext, &QPushButton::clicked, this, &ConsoleWindow::onTapeNext);
    connect(cmdTapeBack, &QPushButton::clicked, this, &ConsoleWindow::onTapeBack);
    connect(cmdTapeStop, &QPushButton::clicked, this, [this] {
        if (m_links.stopTape) m_links.stopTape();
    });
    connect(cmdTapeSet, &QPushButton::clicked, this, [this] {
        if (m_links.adjustVoice) m_links.adjustVoice();
    });

    Command4 = new QPushButton(QStringLiteral("設定..."), this);
    nameControl(Command4, QStringLiteral("Command4"), QStringLiteral("設定..."));
    Command4->setGeometry(229, 88, 126, 24);
    connect(Command4, &QPushButton::clicked, this, &ConsoleWindow::onSettings);
    Command8 = new QPushButton(QStringLiteral("ﾊﾞｰｼﾞｮﾝ"), this);
    nameControl(Command8, QStringLiteral("Command8"), QStringLiteral("ﾊﾞｰｼﾞｮﾝ"));
    Command8->setGeometry(229, 116, 126, 24);
    connect(Command8, &QPushButton::clicked, this, &ConsoleWindow::onVersion);
    Check4 = new QPushButton(QStringLiteral(">>"), this);
    nameControl(Check4, QStringLiteral("Check4"), QStringLiteral(">>"));
    Check4->setCheckable(true);
    Check4->setToolTip(QStringLiteral("整理券プレビューを開きます"));
    Check4->setGeometry(229, 144, 126, 25);
    connect(Check4, &QPushButton::clicked, this, &ConsoleWindow::onDrawer);
}

void ConsoleWindow::buildSliders()
{
    Frame6 = new QGroupBox(this);
    nameControl(Frame6, QStringLiteral("Frame6"), QStringLiteral("Frame6"));
    Frame6->setGeometry(4, 190, 351, 68);
    const QString captions[2] = {QStringLiteral("ｽｸﾛｰﾙ速度"), QStringLiteral("ｽｸﾛｰﾙ間隔")};
    for (int i = 0; i < 2; ++i) {
        const int y = 6 + i * 20;
        caption(Frame6, captions[i], QRect(6, y, 66, 18));
        HScroll1[i] = new QScrollBar(Qt::Horizontal, Frame6);
        nameControl(HScroll1[i], indexed("HScroll1", i), indexed("HScroll1", i));
        HScroll1[i]->setGeometry(74, y + 1, 220, 16);
        // The bar itself runs 0 .. span left to right; the slider's value is its left value
        // minus that position (see sliderValue), so arrows and thumb move the natural way.
        HScroll1[i]->setRange(0, kSliderLeft[i] - kSliderRight[i]);
        HScroll1[i]->setSingleStep(1);
        HScroll1[i]->setPageStep(i == 0 ? 100 : 150);
        HScroll1[i]->setTracking(false); // the value is taken when the operator lets go
        darkArrows(HScroll1[i]);
        HScroll1[i]->setValue(HScroll1[i]->maximum());
        Label1[i] = new QLabel(QString::number(kSliderRight[i]), Frame6);
        nameControl(Label1[i], indexed("Label1", i), indexed("Label1", i));
        Label1[i]->setGeometry(298, y, 46, 18);
        Label1[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        connect(HScroll1[i], &QScrollBar::valueChanged, this, [this, i] { onSlider(i); });
    }
    auto* late = new QCheckBox(QStringLiteral("深夜料金"), Frame6);
    nameControl(late, QStringLiteral("Check2"), QStringLiteral("深夜料金"));
    late->setGeometry(6, 46, 120, 18);
    Check2 = late;
}

void ConsoleWindow::buildDrawer()
{
    const int x = twipsToPx(kNarrowTwips) + 6;
    Label4 = caption(this, QStringLiteral("整理券プレビュー"), QRect(x, 6, 230, 16));
    Label4->setObjectName(QStringLiteral("Label4"));
    Combo1 = new QComboBox(this);
    nameControl(Combo1, QStringLiteral("Combo1"), QStringLiteral("Combo1"));
    Combo1->setGeometry(x, 24, 230, 22);

    // The box takes the plug-in's size; a ticket taller or wider than the drawer scrolls.
    auto* view = new QScrollArea(this);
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
    picSeirikenPrev = new QLabel;
    nameControl(picSeirikenPrev, QStringLiteral("picSeirikenPrev"), QStringLiteral("picSeirikenPrev"));
    picSeirikenPrev->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picSeirikenPrev->setAutoFillBackground(true);
    {
        QPalette p = picSeirikenPrev->palette();
        p.setColor(QPalette::Window, Qt::white);
        picSeirikenPrev->setPalette(p);
    }
    picSeirikenPrev->resize(kDefaultPreviewWidth, kDefaultPreviewHeight);
    picSeirikenPrev->installEventFilter(this);
    view->setWidget(picSeirikenPrev);
    m_preview.setSize(kDefaultPreviewWidth, kDefaultPreviewHeight);

    MnuHide = new QMenu(this);
    MnuHide->setObjectName(QStringLiteral("MnuHide"));
    QAction* copy = MnuHide->addAction(QStringLiteral("コピー(&C)"));
    copy->setObjectName(QStringLiteral("MnuHideCopy"));
    connect(copy, &QAction::triggered, this, &ConsoleWindow::copyPreview);
}

void ConsoleWindow::load()
{
    if (m_display) m_display->setWindowTitle(QStringLiteral("ミモザ - 型番:") + programinfo::baseName());
    const QRegion shape = keyRegion();
    for (int i = 0; i < 12; ++i) {
        m_btnRgn[i] = shape;
        CommandButton1[i]->setMask(m_btnRgn[i]);
        CommandButton1[i]->update();
    }
    if (m_links.initTape) m_links.initTape();
}

// --- ports ---------------------------------------------------------------------------------

void ConsoleWindow::enableSteppingControls()
{
    Command2[0]->setEnabled(true);
    Command2[1]->setEnabled(true);
    Check1->setEnabled(true);
}

bool ConsoleWindow::lateNight() const
{
    return Check2->isChecked();
}

qint16 ConsoleWindow::companyIndex() const
{
    return static_cast<qint16>(Combo1->currentIndex());
}

void ConsoleWindow::clearPreview()
{
    m_preview.clear();
}

void ConsoleWindow::drawTicket(const QString& pluginPath, const QByteArray& chimei, const QByteArray& date,
    const QByteArray& time, qint32 keito, qint16 seiriNum, qint16 stopPos, qint16 corpIndex)
{
    m_preview.draw(pluginPath, chimei, date, time, keito, seiriNum, stopPos, corpIndex);
}

void ConsoleWindow::refreshPreview()
{
    // A plug-in of another size than the box resizes the picture; the box follows it.
    const QImage& image = m_preview.image();
    if (picSeirikenPrev->size() != image.size()) picSeirikenPrev->resize(image.size());
    picSeirikenPrev->setPixmap(QPixmap::fromImage(image));
    picSeirikenPrev->update();
}

void ConsoleWindow::showMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("ミモザ"), text, QMessageBox::Ok, this);
    box.exec();
}

void ConsoleWindow::saveConsoleState(ConsoleState& info)
{
    info.left = pxToTwips(pos().x());
    info.top = pxToTwips(pos().y());
    info.scrollSpeed = sliderValue(0);
    info.scrollInterval = sliderValue(1);
    info.hiddenFrame = m_hiddenFrame;
    info.ticketPreviewOpen = Check4->isChecked() ? 1 : 0;
    info.lateNight = Check2->isChecked() ? 1 : 0;
}

void ConsoleWindow::restoreConsoleState(const ConsoleState& info)
{
    // The console is the only window that can end the program, so it must stay reachable: a
    // position saved on a larger or another screen that would put it wholly outside every screen
    // leaves it where it is. A position that shows part of it is taken as saved.
    const QPoint at(twipsToPx(info.left), twipsToPx(info.top));
    const QRect target(at, frameGeometry().size());
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (std::any_of(screens.begin(), screens.end(),
            [&target](const QScreen* s) { return s->availableGeometry().intersects(target); }))
        move(at);
    // The stored values are narrowed to the slider's 16 bits and kept within its range (a
    // damaged file must not put the sign out of its limits).
    for (int i = 0; i < 2; ++i) {
        const qint32 stored = i == 0 ? info.scrollSpeed : info.scrollInterval;
        {
            const QSignalBlocker block(HScroll1[i]);
            setSliderValue(i, static_cast<qint16>(stored));
        }
        onSlider(i);
    }
    m_hiddenFrame = info.hiddenFrame == 1 ? 1 : 0;
    Check4->setChecked(info.ticketPreviewOpen != 0);
    onDrawer(Check4->isChecked());
    Check2->setChecked(info.lateNight != 0);
    sendFrameToBack(m_hiddenFrame);
}

bool ConsoleWindow::isBacklightSelected(int index) const
{
    return index >= 0 && index < 3 && Option4[index]->isChecked();
}

void ConsoleWindow::selectBacklight(qint16 index)
{
    if (index < 0 || index > 2) return;
    if (!Option4[index]->isChecked()) Option4[index]->setChecked(true);
    if (m_links.applyBacklight) m_links.applyBacklight(index);
}

QComboBox* ConsoleWindow::companyList()
{
    return Combo1;
}

void ConsoleWindow::setPreviewSize(int width, int height)
{
    m_preview.setSize(width, height);
    refreshPreview();
}

void ConsoleWindow::setTapeFrameCaption(const QString& text)
{
    grpQ_Tape->setTitle(text);
}

void ConsoleWindow::setTapeFrameEnabled(bool enabled)
{
    // While the display is cleared the frame stays disabled (a speech engine that comes up late
    // must not open it); releasing the clear enables it by the engine's state.
    grpQ_Tape->setEnabled(enabled && !Check1->isChecked());
}

void ConsoleWindow::setTapeButtonsEnabled(bool enabled)
{
    for (auto* b : {cmdTapeNext, cmdTapeBack, cmdTapeStop, cmdTapeSet})
        b->setEnabled(enabled);
}

QWidget* ConsoleWindow::tapeFrame() const
{
    return grpQ_Tape;
}

// --- handlers ------------------------------------------------------------------------------

void ConsoleWindow::sendFrameToBack(int index)
{
    index = index == 1 ? 1 : 0;
    m_hiddenFrame = static_cast<qint16>(index);
    QGroupBox* back = Frame1[index];
    QGroupBox* front = Frame1[1 - index];
    back->lower();
    front->raise();
    // The frame behind is covered completely; hiding it keeps it out of the focus chain too.
    back->hide();
    front->show();
}

void ConsoleWindow::onReset(int source)
{
    QString routeText, sectionText;
    if (source == 1) {
        routeText = Label2[0]->text();
        sectionText = Label2[2]->text();
    } else {
        for (auto* list : List2) {
            if (!list->selectedItems().isEmpty()) routeText += list->selectedItems().first()->text();
        }
        for (auto* list : List3) {
            if (!list->selectedItems().isEmpty()) sectionText += list->selectedItems().first()->text();
        }
    }
    if (m_links.routeSetting) m_links.routeSetting(routeText, sectionText);
}

void ConsoleWindow::onKeypad(int index)
{
    QString routeText = Label2[0]->text();
    QString sectionText = Label2[2]->text();
    if (m_links.keypadKey) m_links.keypadKey(index, routeText, sectionText);
    Label2[0]->setText(routeText);
    Label2[2]->setText(sectionText);
}

void ConsoleWindow::onDisplayClear(bool checked)
{
    if (checked) {
        m_panel.setStopName(QString());
        for (int slot = 1; slot <= 12; ++slot)
            m_panel.resetFareWindow(slot, false);
        if (m_links.stopClock) m_links.stopClock();
        for (QWidget* w : std::initializer_list<QWidget*> {
                 Frame1[0], Frame1[1], Command2[0], Command2[1], grpQ_Tape, Frame6})
            w->setEnabled(false);
        return;
    }
    for (QWidget* w :
        std::initializer_list<QWidget*> {Frame1[0], Frame1[1], Command2[0], Command2[1], Frame6})
        w->setEnabled(true);
    if (m_links.restartClockIfVisible) m_links.restartClockIfVisible();
    grpQ_Tape->setEnabled(m_links.ttsReady && m_links.ttsReady());
    if (m_links.showCurrentRow) m_links.showCurrentRow();
}

void ConsoleWindow::onDrawer(bool checked)
{
    Check4->setText(checked ? QStringLiteral("<<") : QStringLiteral(">>"));
    Check4->setAccessibleName(Check4->text());
    Check4->setToolTip(checked ? QStringLiteral("整理券プレビューを隠します")
                               : QStringLiteral("整理券プレビューを開きます"));
    applyWidth();
}

void ConsoleWindow::applyWidth()
{
    const int width = twipsToPx(Check4->isChecked() ? kWideTwips : kNarrowTwips);
    setFixedSize(width, kClientHeight);
}

void ConsoleWindow::onSettings()
{
    if (m_display) m_display->setEnabled(false);
    setEnabled(false);
    if (m_links.showOptions) m_links.showOptions();
    if (m_display) m_display->setEnabled(true);
    setEnabled(true);
    m_panel.setStopName(QString());
    m_panel.setStopName(m_links.currentChimei ? m_links.currentChimei() : QString());
}

void ConsoleWindow::onVersion()
{
    const QString text = versionBoxText(programinfo::baseName(), kFareboardVersionMajor,
        kFareboardVersionMinor, kFareboardVersionPatch, QDate::currentDate().year());
    if (m_display) m_display->setEnabled(false);
    Call_dlg110(this, 1, cp932::encodeLossy(text));
    if (m_display) m_display->setEnabled(true);
}

int ConsoleWindow::sliderValue(int index) const
{
    return kSliderLeft[index] - HScroll1[index]->value();
}

void ConsoleWindow::setSliderValue(int index, int value)
{
    const int v = std::clamp(value, kSliderRight[index], kSliderLeft[index]);
    HScroll1[index]->setValue(kSliderLeft[index] - v);
}

void ConsoleWindow::onSlider(int index)
{
    Label1[index]->setText(QString::number(sliderValue(index)));
    if (m_links.setScroll) m_links.setScroll(sliderValue(0), sliderValue(1));
}

void ConsoleWindow::onTapeNext()
{
    if (m_links.tapeNext) m_links.tapeNext();
    if (m_links.stepFlag && m_links.tapePos && m_links.stepFlag(m_links.tapePos()) == 1 && m_links.step)
        m_links.step(1);
}

void ConsoleWindow::onTapeBack()
{
    if (m_links.tapeBack) m_links.tapeBack();
    if (m_links.stepFlag && m_links.tapePos && m_links.stepFlag(m_links.tapePos()) == 1 && m_links.step)
        m_links.step(0);
}

void ConsoleWindow::copyPreview()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(m_preview.image());
}

bool ConsoleWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < 2; ++i) {
            if (watched == Frame1[i]) {
                sendFrameToBack(i);
                return true;
            }
        }
    }
    if (watched == picSeirikenPrev && event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::RightButton) {
            MnuHide->popup(me->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ConsoleWindow::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    const auto answer = QMessageBox::question(this, QStringLiteral("ミモザの終了確認"),
        QStringLiteral("ミモザを終了しますか？"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    m_closing = true;
    m_panel.setStopName(QString());
    if (m_links.deleteRgn) m_links.deleteRgn();
    for (int i = 0; i < 12; ++i) {
        m_btnRgn[i] = QRegion();
        CommandButton1[i]->clearMask();
    }
    if (m_links.closeAllSnd) m_links.closeAllSnd();
    if (m_links.releaseTape) m_links.releaseTape();
    if (m_links.saveSettings) m_links.saveSettings();
    event->accept();
    if (m_links.endProgram) m_links.endProgram();
}
