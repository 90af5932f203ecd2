/*
 * Builds and runs the panel window: a sign, twelve fare windows with numbered labels in two rows
 * of six, and a small clock, all over a board picture. The constructor creates and places the
 * children; after that, callers push values, colours and pictures in through the setters. Slots 1
 * to 12 are the board, while slot 0 is a hidden extra that the board-wide loops skip. A confirmed
 * dialog on one fare window spreads its display settings to all twelve. The digit dialog, error
 * box and window move each use a hook when one is set and a built-in path otherwise.
 */
#include "Form1.h"
#include "Colour.h"

#include "ChimeiCtl_KX.h"
#include "Clock.h"
#include "DegitDesign.h"
#include "DigitFonts.h"
#include "PanelArt.h"
#include "ProgramInfo.h"
#include "Q_DegitEm.h"
#include "mdlPanel.h"

#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <QWindow>
#include <exception>
#include <new>

namespace {

// The window's own grey, shown where its picture does not reach.
const QColor kBackGrey(0xD4, 0xD0, 0xC8);

QRect twipsRect(int left, int top, int width, int height)
{
    return {twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height)};
}

// Design layout of the board, twips.
constexpr int kDegitLeft[6] = {480, 1593, 2706, 3819, 4932, 6045};
constexpr int kDegitTop[2] = {1995, 2865};
// Both label tables are read at slot - 1, upper row first. The entries 6135 and 2550 break the
// regular spacing, so a formula like the one for the fare windows would not reproduce them.
constexpr int kLabelLeft[12] = {600, 1716, 2832, 3948, 5064, 6180, 600, 1716, 2832, 3948, 5064, 6135};
constexpr int kLabelTop[12] = {1680, 1680, 1680, 1680, 1680, 1680, 2550, 2565, 2565, 2565, 2565, 2565};

} // namespace

Form1::Form1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    // Registered before the children are made, because the labels and digit controls below are
    // given their fonts during construction.
    registerPanelFonts();
    registerDigitFonts();
    setObjectName(QStringLiteral("Form1"));
    resize(twipsToPx(kDesignWidthTwips), twipsToPx(kDesignHeightTwips));

    m_imgRes[0] = builtInPanelPicture(PanelLight::Off);
    // QImage copies share pixels only until one is changed, so a later edit through imgRes(0) does
    // not alter the shown picture; setPicture must be called for that.
    m_picture = m_imgRes[0];

    // The sign first, so the fare windows and labels lie above it in the stacking order.
    m_chimei = new ChimeiCtl_KX(this);
    m_chimei->setGeometry(twipsRect(795, 480, 5850, 585));
    m_chimei->setAccessibleName(QStringLiteral("ChimeiCtl"));

    for (int i = 0; i <= 12; ++i) {
        auto* d = new Q_DegitEm(this);
        const QString name = QStringLiteral("Degit(%1)").arg(i);
        d->setObjectName(name);
        d->setAccessibleName(name);
        if (i == 0) {
            d->readProperties(degit::hiddenDegitDesign());
            d->setGeometry(twipsRect(285, -180, 975, 510));
            d->hide();
        } else {
            d->readProperties(degit::fareWindowDesign());
            // The slot gives column and row: slot 8 has index 7, so column 7 % 6 = 1 and row 7 / 6
            // = 1, which is left 1593, top 2865.
            d->setGeometry(twipsRect(kDegitLeft[(i - 1) % 6], kDegitTop[(i - 1) / 6], 975, 510));
        }
        connect(d, &DegitControl::DblClick, this, [this, i] { Degit_DblClick(i); });
        m_degit[i] = d;
    }

    for (int j = 0; j < 2; ++j) {
        auto* d = new Q_DegitEm(this);
        const QString name = QStringLiteral("TimeDegit(%1)").arg(j);
        d->setObjectName(name);
        d->setAccessibleName(name);
        d->readProperties(degit::timeDegitDesign(j));
        d->setGeometry(twipsRect(j == 0 ? 5595 : 5985, 30, 345, 330));
        d->hide();
        m_timeDegit[j] = d;
    }

    QFont labelFont(QString::fromUtf16(kLabelNumeralFace));
    labelFont.setPointSizeF(kLabelDesignPointSize);
    labelFont.setBold(true);
    for (int i = 0; i <= 12; ++i) {
        auto* l = new QLabel(this);
        const QString name = QStringLiteral("lblSeiriNum(%1)").arg(i);
        l->setObjectName(name);
        l->setAccessibleName(name);
        l->setAlignment(Qt::AlignCenter);
        // Without a filled background the board picture shows through around the numeral.
        l->setAutoFillBackground(false);
        l->setFont(labelFont);
        if (i == 0) {
            l->setGeometry(twipsRect(1185, 45, 780, 240));
            l->hide();
        } else {
            l->setText(toFullWidth(QString::number(i)));
            l->setGeometry(twipsRect(kLabelLeft[i - 1], kLabelTop[i - 1], 780, 330));
        }
        m_label[i] = l;
    }
    // Must follow the loop, since it goes through m_label[1] to m_label[12].
    setLabelColour(0x00FFFFFF);

    // The timer is only prepared here, not started, and the two clock digits above begin hidden.
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
}

Form1::~Form1() = default;

Q_DegitEm* Form1::Degit(int i)
{
    return i >= 0 && i <= 12 ? m_degit[i] : nullptr;
}

Q_DegitEm* Form1::TimeDegit(int j)
{
    return j >= 0 && j <= 1 ? m_timeDegit[j] : nullptr;
}

ChimeiCtl_KX* Form1::ChimeiCtl()
{
    return m_chimei;
}

QLabel* Form1::lblSeiriNum(int i) const
{
    return i >= 0 && i <= 12 ? m_label[i] : nullptr;
}

QTimer* Form1::Timer1() const
{
    return m_timer1;
}

QImage& Form1::imgRes(int i)
{
    // Unlike Degit and lblSeiriNum, which return null for a bad index, at() throws on one.
    return m_imgRes.at(i);
}

const QImage& Form1::imgRes(int i) const
{
    return m_imgRes.at(i);
}

void Form1::setPicture(const QImage& picture)
{
    m_picture = picture;
    update();
}

void Form1::DeleteRgn() { }

// Rounds the corners by uniting two rectangles that form a cross with an ellipse in each corner.
// With w = 100 and e = 20, the first rectangle covers x from 10 to 89 at full height, and the
// second fills the sides between the corners. The mask is computed from the current size, so it
// has to be applied again after a resize.
void Form1::applyRoundedRegion()
{
    const int w = width();
    const int h = height();
    const int e = kCornerEllipse;
    QRegion region(e / 2, 0, w - e, h);
    region += QRegion(0, e / 2, w, h - e);
    region += QRegion(0, 0, e, e, QRegion::Ellipse);
    region += QRegion(w - e, 0, e, e, QRegion::Ellipse);
    region += QRegion(0, h - e, e, e, QRegion::Ellipse);
    region += QRegion(w - e, h - e, e, e, QRegion::Ellipse);
    setMask(region);
    update();
}

// The form keeps only the pointer, so the clock must outlive its use here; null switches back to
// the system time.
void Form1::setClock(const IClock* clock)
{
    m_clock = clock;
}

void Form1::Timer1_Timer()
{
    const QDateTime now = m_clock ? m_clock->now() : QDateTime::currentDateTime();
    const QString text = now.toString(QStringLiteral("HH:mm:ss"));
    // Reads fixed positions of "HH:mm:ss": 09:05:30 gives "09" and "05", so the digits receive 9
    // and 5. Each tick asks the clock afresh, so late ticks add no drift.
    m_timeDegit[0]->setValue(text.left(2).toInt());
    m_timeDegit[1]->setValue(text.mid(3, 2).toInt());
}

void Form1::Degit_DblClick(int i)
{
    Q_DegitEm* source = Degit(i);
    // Leaves before the console is disabled, so this early return needs no matching enable.
    if (!source || !source->UserSet()) return;
    if (m_consoleEnabler) m_consoleEnabler(false);
    const int result = m_digitDialog ? m_digitDialog(*source) : source->ShowSetDlg();
    if (result == 1) {
        const qint16 zeroMode = source->ZeroMode();
        const qint16 shift = source->Shift();
        const qint16 fillZero = source->FillZero();
        for (int k = 1; k <= 12; ++k) {
            Q_DegitEm* d = m_degit[k];
            // The value is read before the settings change and set again after them, so each
            // window keeps its own number under the new shift, fill and zero mode. The source
            // window goes through the same steps.
            const QVariant value = d->Value();
            d->setShift(shift);
            d->setFillZero(fillZero);
            d->setZeroMode(zeroMode);
            d->setValue(value);
        }
    }
    if (m_consoleEnabler) m_consoleEnabler(true);
}

void Form1::setLabelsVisible(bool visible)
{
    for (int k = 1; k <= 12; ++k)
        m_label[k]->setVisible(visible);
}

// Takes 0x00BBGGRR, so 0x000000FF is red. Only the text colour in each palette changes.
void Form1::setLabelColour(qint32 colour)
{
    const QColor c = colorFromBgr(colour);
    for (int k = 1; k <= 12; ++k) {
        QPalette pal = m_label[k]->palette();
        pal.setColor(QPalette::WindowText, c);
        m_label[k]->setPalette(pal);
    }
}

void Form1::SeirikenNumSet(qint16 scheme, qint16 zeroPad)
{
    try {
        // The plan is complete before any label is touched, so a failure while making it leaves
        // the labels as they were.
        const SeirikenLabelPlan plan = seirikenLabelPlan(scheme, zeroPad);
        QLabel* first = m_label[1];
        // Only label 1 changes font; the other labels keep theirs. Its family is set before the
        // texts and its point size after them.
        QFont font = first->font();
        font.setFamily(plan.label1Family);
        first->setFont(font);
        for (int k = 1; k <= 12; ++k) {
            // An entry without a text leaves that label's present text in place.
            if (plan.text[k]) m_label[k]->setText(*plan.text[k]);
        }
        font.setPointSizeF(plan.label1PointSize);
        first->setFont(font);
    } catch (const std::bad_alloc&) {
        // This handler has to stand before the general one: bad_alloc derives from std::exception
        // and would otherwise be reported with number 51 instead of 7.
        showError(
            QStringLiteral("エラー！"), seirikenErrorText(7, QStringLiteral("メモリが不足しています。")));
    } catch (const std::exception& e) {
        showError(QStringLiteral("エラー！"), seirikenErrorText(51, QString::fromLocal8Bit(e.what())));
    }
}

void Form1::GetFormInfo(FormInfo& info)
{
    info.Left = pxToTwips(x());
    info.Top = pxToTwips(y());
}

void Form1::SetFormInfo(const FormInfo& info)
{
    move(twipsToPx(info.Left), twipsToPx(info.Top));
}

void Form1::setDegitValue(int slot, const QVariant& value)
{
    // Slots outside 1 to 12, including the hidden slot 0, are ignored without an error.
    if (slot >= 1 && slot <= 12) m_degit[slot]->setValue(value);
}

void Form1::resetDegit(int slot, bool allOn)
{
    if (slot >= 1 && slot <= 12) m_degit[slot]->ResetDegit(allOn);
}

qint16 Form1::tsugiwaMode() const
{
    return m_chimei->TsugiwaMode();
}

void Form1::setTsugiwaMode(qint16 mode)
{
    m_chimei->setTsugiwaMode(mode);
}

void Form1::setChimei(const QString& name)
{
    m_chimei->SetChimei(name);
}

void Form1::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The grey goes down first, because the picture is drawn at its own size and may not cover the
    // window.
    p.fillRect(rect(), kBackGrey);
    p.drawImage(0, 0, m_picture);
}

void Form1::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // A press that a control passed on (it has no use for it) does not move the window.
    if (event->button() != Qt::LeftButton || childAt(event->position().toPoint())) return;
    // The frameless window has no title bar to drag, so a left press on the bare board starts the
    // move. Without a hook the window system does it, which needs a native window handle.
    if (m_systemMove)
        m_systemMove();
    else if (QWindow* w = windowHandle())
        w->startSystemMove();
}

void Form1::showError(const QString& title, const QString& text)
{
    if (m_errorBox)
        m_errorBox(title, text);
    else
        QMessageBox::critical(this, title, text);
}
