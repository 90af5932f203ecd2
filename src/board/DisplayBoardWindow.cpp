#include "DisplayBoardWindow.h"
#include "Colour.h"

#include "AccessibleInterfaces.h"
#include "BoardArtwork.h"
#include "BoardSetup.h"
#include "Clock.h"
#include "DigitDesign.h"
#include "DigitFonts.h"
#include "FareDigit.h"
#include "ProgramInfo.h"
#include "StopNameSign.h"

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
constexpr int kFareDigitLeft[6] = {480, 1593, 2706, 3819, 4932, 6045};
constexpr int kFareDigitTop[2] = {1995, 2865};
constexpr int kLabelLeft[12] = {600, 1716, 2832, 3948, 5064, 6180, 600, 1716, 2832, 3948, 5064, 6135};
constexpr int kLabelTop[12] = {1680, 1680, 1680, 1680, 1680, 1680, 2550, 2565, 2565, 2565, 2565, 2565};

} // namespace

DisplayBoardWindow::DisplayBoardWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    registerPanelFonts();
    registerDigitFonts();
    setObjectName(QStringLiteral("Form1"));
    resize(twipsToPx(kDesignWidthTwips), twipsToPx(kDesignHeightTwips));

    m_artwork[0] = builtInBoardPicture(PanelLight::Off);
    m_picture = m_artwork[0];

    // The sign first, so the fare windows and labels lie above it in the stacking order.
    // The fare windows and the sign tell assistive technology what they show.
    accessiblevalue::installInterfaces();
    m_stopNameSign = new StopNameSign(this);
    m_stopNameSign->setGeometry(twipsRect(795, 480, 5850, 585));
    m_stopNameSign->setAccessibleName(QStringLiteral("ChimeiCtl"));

    for (int i = 0; i <= 12; ++i) {
        auto* d = new FareDigit(this);
        const QString name = QStringLiteral("Degit(%1)").arg(i);
        d->setObjectName(name);
        d->setAccessibleName(name);
        d->setAccessibleDescription(QStringLiteral("整理券番号 %1 の運賃").arg(i));
        if (i == 0) {
            d->readProperties(digits::hiddenFareDigitDesign());
            d->setGeometry(twipsRect(285, -180, 975, 510));
            d->hide();
        } else {
            d->readProperties(digits::fareWindowDesign());
            d->setGeometry(twipsRect(kFareDigitLeft[(i - 1) % 6], kFareDigitTop[(i - 1) / 6], 975, 510));
        }
        connect(d, &SegmentDigit::doubleClicked, this, [this, i] { onFareDigitDoubleClicked(i); });
        m_fareDigits[i] = d;
    }

    for (int j = 0; j < 2; ++j) {
        auto* d = new FareDigit(this);
        const QString name = QStringLiteral("TimeDegit(%1)").arg(j);
        d->setObjectName(name);
        d->setAccessibleName(name);
        d->readProperties(digits::clockDigitDesign(j));
        d->setGeometry(twipsRect(j == 0 ? 5595 : 5985, 30, 345, 330));
        d->hide();
        m_clockDigits[j] = d;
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
        l->setAutoFillBackground(false);
        l->setFont(labelFont);
        if (i == 0) {
            l->setGeometry(twipsRect(1185, 45, 780, 240));
            l->hide();
        } else {
            l->setText(toFullWidth(QString::number(i)));
            l->setGeometry(twipsRect(kLabelLeft[i - 1], kLabelTop[i - 1], 780, 330));
        }
        m_ticketLabels[i] = l;
    }
    setLabelColour(0x00FFFFFF);

    m_clockTimer = new QTimer(this);
    m_clockTimer->setObjectName(QStringLiteral("Timer1"));
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this, &DisplayBoardWindow::onClockTick);
}

DisplayBoardWindow::~DisplayBoardWindow() = default;

FareDigit* DisplayBoardWindow::fareDigit(int i)
{
    return i >= 0 && i <= 12 ? m_fareDigits[i] : nullptr;
}

FareDigit* DisplayBoardWindow::clockDigit(int j)
{
    return j >= 0 && j <= 1 ? m_clockDigits[j] : nullptr;
}

StopNameSign* DisplayBoardWindow::stopNameSign()
{
    return m_stopNameSign;
}

QLabel* DisplayBoardWindow::ticketLabel(int i) const
{
    return i >= 0 && i <= 12 ? m_ticketLabels[i] : nullptr;
}

QTimer* DisplayBoardWindow::clockTimer() const
{
    return m_clockTimer;
}

QImage& DisplayBoardWindow::artwork(int i)
{
    return m_artwork.at(i);
}

const QImage& DisplayBoardWindow::artwork(int i) const
{
    return m_artwork.at(i);
}

void DisplayBoardWindow::setPicture(const QImage& picture)
{
    m_picture = picture;
    update();
}

void DisplayBoardWindow::stopClock()
{
    m_clockTimer->stop();
    for (FareDigit* d : m_clockDigits)
        d->setValue(QString());
}

void DisplayBoardWindow::restartClockIfShown()
{
    if (!m_clockDigits[0]->isHidden()) m_clockTimer->start();
}

void DisplayBoardWindow::clearDisplay()
{
    setStopName(QString());
    for (int slot = 1; slot <= 12; ++slot)
        resetFareWindow(slot, false);
    stopClock();
}

void DisplayBoardWindow::releaseRegion() { }

void DisplayBoardWindow::applyRoundedRegion()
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

void DisplayBoardWindow::setClock(const IClock* clock)
{
    m_clock = clock;
}

void DisplayBoardWindow::onClockTick()
{
    const QDateTime now = m_clock ? m_clock->now() : QDateTime::currentDateTime();
    const QString text = now.toString(QStringLiteral("HH:mm:ss"));
    m_clockDigits[0]->setValue(text.left(2).toInt());
    m_clockDigits[1]->setValue(text.mid(3, 2).toInt());
}

void DisplayBoardWindow::onFareDigitDoubleClicked(int i)
{
    FareDigit* source = fareDigit(i);
    if (!source || !source->userSet()) return;
    emit digitDialogOpened();
    const int result = m_digitDialog ? m_digitDialog(*source) : source->showSettingsDialog();
    if (result == 1) {
        const qint16 zeroMode = source->zeroMode();
        const qint16 shift = source->shift();
        const qint16 fillZero = source->fillZero();
        for (int k = 1; k <= 12; ++k) {
            FareDigit* d = m_fareDigits[k];
            const QVariant value = d->value();
            d->setShift(shift);
            d->setFillZero(fillZero);
            d->setZeroMode(zeroMode);
            d->setValue(value);
        }
    }
    emit digitDialogClosed();
}

void DisplayBoardWindow::setLabelsVisible(bool visible)
{
    for (int k = 1; k <= 12; ++k)
        m_ticketLabels[k]->setVisible(visible);
}

void DisplayBoardWindow::setLabelColour(qint32 colour)
{
    const QColor c = colorFromBgr(colour);
    for (int k = 1; k <= 12; ++k) {
        QPalette pal = m_ticketLabels[k]->palette();
        pal.setColor(QPalette::WindowText, c);
        m_ticketLabels[k]->setPalette(pal);
    }
}

void DisplayBoardWindow::numberTicketLabels(qint16 scheme, qint16 zeroPad)
{
    try {
        const TicketLabelPlan plan = ticketLabelPlan(scheme, zeroPad);
        QLabel* first = m_ticketLabels[1];
        QFont font = first->font();
        font.setFamily(plan.label1Family);
        first->setFont(font);
        for (int k = 1; k <= 12; ++k) {
            if (plan.text[k]) m_ticketLabels[k]->setText(*plan.text[k]);
        }
        font.setPointSizeF(plan.label1PointSize);
        first->setFont(font);
    } catch (const std::bad_alloc&) {
        showError(
            QStringLiteral("エラー！"), ticketLabelErrorText(7, QStringLiteral("メモリが不足しています。")));
    } catch (const std::exception& e) {
        showError(QStringLiteral("エラー！"), ticketLabelErrorText(51, QString::fromLocal8Bit(e.what())));
    }
}

void DisplayBoardWindow::saveBoardPosition(BoardPosition& info)
{
    info.left = pxToTwips(x());
    info.top = pxToTwips(y());
}

void DisplayBoardWindow::restoreBoardPosition(const BoardPosition& info)
{
    move(twipsToPx(info.left), twipsToPx(info.top));
}

void DisplayBoardWindow::setFareValue(int slot, const QVariant& value)
{
    if (slot >= 1 && slot <= 12) m_fareDigits[slot]->setValue(value);
}

void DisplayBoardWindow::resetFareWindow(int slot, bool allOn)
{
    if (slot >= 1 && slot <= 12) m_fareDigits[slot]->resetDigits(allOn);
}

qint16 DisplayBoardWindow::prefixMode() const
{
    return m_stopNameSign->prefixMode();
}

void DisplayBoardWindow::setPrefixMode(qint16 mode)
{
    m_stopNameSign->setPrefixMode(mode);
}

void DisplayBoardWindow::setStopName(const QString& name)
{
    m_stopNameSign->setStopName(name);
}

void DisplayBoardWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), kBackGrey);
    p.drawImage(0, 0, m_picture);
}

void DisplayBoardWindow::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // A press that a control passed on (it has no use for it) does not move the window.
    if (event->button() != Qt::LeftButton || childAt(event->position().toPoint())) return;
    if (m_systemMove)
        m_systemMove();
    else if (QWindow* w = windowHandle())
        w->startSystemMove();
}

void DisplayBoardWindow::showError(const QString& title, const QString& text)
{
    if (m_errorBox)
        m_errorBox(title, text);
    else
        QMessageBox::critical(this, title, text);
}
