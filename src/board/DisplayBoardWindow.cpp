#include "board/DisplayBoardWindow.h"
#include "platform/Colour.h"

#include "board/BoardArtwork.h"
#include "board/BoardGeometry.h"
#include "board/BoardSetup.h"
#include "digits/DigitDesign.h"
#include "digits/DigitFonts.h"
#include "digits/DigitPainter.h"
#include "digits/FareDigit.h"
#include "platform/AccessibleValue.h"
#include "platform/Clock.h"
#include "platform/ProgramInfo.h"
#include "platform/WindowPlacement.h"
#include "stopname/StopNameSign.h"
#include "widgets/AccessibleInterfaces.h"
#include "widgets/WindowKeys.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <exception>
#include <new>

using boardgeometry::scaledRect;

namespace {

QRect twipsRect(int left, int top, int width, int height)
{
    return {twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height)};
}

// Design layout of the board, twips.
constexpr int kFareDigitLeft[6] = {480, 1593, 2706, 3819, 4932, 6045};
constexpr int kFareDigitTop[2] = {1995, 2865};
constexpr int kLabelLeft[12] = {600, 1716, 2832, 3948, 5064, 6180, 600, 1716, 2832, 3948, 5064, 6135};
constexpr int kLabelTop[12] = {1680, 1680, 1680, 1680, 1680, 1680, 2550, 2565, 2565, 2565, 2565, 2565};

// How near the right or bottom edge a press starts a resize, px.
constexpr int kResizeGrip = 8;

} // namespace

DisplayBoardWindow::DisplayBoardWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    registerPanelFonts();
    registerDigitFonts();
    setObjectName(QStringLiteral("Form1"));
    windowkeys::takeProgramKeys(this); // the console's keys work on the board too
    resize(twipsToPx(kDesignWidthTwips), twipsToPx(kDesignHeightTwips));

    m_artwork[0] = builtInBoardPicture(PanelLight::Off);
    m_renderer.setPicture(m_artwork[0], int(PanelLight::Off));

    // The sign first, so the fare windows and labels lie above it in the stacking order.
    // The fare windows and the sign tell assistive technology what they show.
    accessiblevalue::installInterfaces();
    m_stopNameSign = new StopNameSign(this);
    m_stopNameSign->setGeometry(twipsRect(795, 480, 5850, 585));
    m_designRects.emplace_back(m_stopNameSign, m_stopNameSign->geometry());
    m_stopNameSign->setAccessibleName(QStringLiteral("停留所名"));
    m_stopNameSign->setAccessibleDescription(QStringLiteral("次の停留所の名前を流して見せる表示"));

    for (int i = 0; i <= 12; ++i) {
        auto* d = new FareDigit(this);
        const QString name = QStringLiteral("Degit(%1)").arg(i);
        d->setObjectName(name);
        d->setAccessibleDescription(QStringLiteral("その整理券を持つ人が払う運賃"));
        if (i == 0) {
            d->setProperties(digits::hiddenFareDigitDesign());
            d->setGeometry(twipsRect(285, -180, 975, 510));
            d->hide();
        } else {
            d->setProperties(digits::fareWindowDesign());
            d->setGeometry(twipsRect(kFareDigitLeft[(i - 1) % 6], kFareDigitTop[(i - 1) / 6], 975, 510));
        }
        m_designRects.emplace_back(d, d->geometry());
        connect(d, &SegmentDigit::doubleClicked, this, [this, i] { onFareDigitDoubleClicked(i); });
        m_fareDigits[i] = d;
    }

    for (int j = 0; j < 2; ++j) {
        auto* d = new FareDigit(this);
        const QString name = QStringLiteral("TimeDegit(%1)").arg(j);
        d->setObjectName(name);
        d->setAccessibleName(j == 0 ? QStringLiteral("時計の時") : QStringLiteral("時計の分"));
        d->setAccessibleDescription(QStringLiteral("今の時刻"));
        d->setProperties(digits::clockDigitDesign(j));
        d->setGeometry(twipsRect(j == 0 ? 5595 : 5985, 30, 345, 330));
        m_designRects.emplace_back(d, d->geometry());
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
        l->setAccessibleName(QStringLiteral("窓 %1 の整理券番号").arg(i));
        l->setAccessibleDescription(QStringLiteral("下の運賃がどの整理券のものかを示す番号"));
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
        m_designRects.emplace_back(l, l->geometry());
        m_labelPointSize[i] = kLabelDesignPointSize;
        m_ticketLabels[i] = l;
    }
    setLabelColour(0x00FFFFFF);
    nameFareWindows();

    m_clockTimer = new QTimer(this);
    m_clockTimer->setObjectName(QStringLiteral("Timer1"));
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this, &DisplayBoardWindow::onClockTick);

    m_boardRect = rect();
    m_pointerTimer = new QTimer(this);
    m_pointerTimer->setSingleShot(true);
    m_pointerTimer->setTimerType(Qt::PreciseTimer);
    m_pointerTimer->setInterval(kPointerHideMs);
    connect(m_pointerTimer, &QTimer::timeout, this, [this] {
        if (m_fullScreen) setCursor(Qt::BlankCursor);
    });
    setMouseTracking(true);
    createViewActions();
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
    // The built-in artwork (also the demo's lit panels, which are its pictures saved to files) is
    // drawn again at the board's size rather than enlarged.
    std::optional<int> builtInLight;
    if (picture.size() == designSize()) {
        for (const PanelLight light : {PanelLight::Off, PanelLight::On1, PanelLight::On2}) {
            const QImage art = light == PanelLight::Off ? m_artwork[0] : builtInBoardPicture(light);
            if (picture.cacheKey() == art.cacheKey()
                || picture.convertToFormat(QImage::Format_RGB32) == art) {
                builtInLight = int(light);
                break;
            }
        }
    }
    m_renderer.setPicture(picture, builtInLight);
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

void DisplayBoardWindow::applyRoundedRegion()
{
    if (m_fullScreen) {
        // Full screen the window is the whole screen; the board's corners are painted.
        clearMask();
        update();
        return;
    }
    const int w = width();
    const int h = height();
    const int e = std::max(2, qRound(kCornerEllipse * m_scale));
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
    nameFareWindows();
}

void DisplayBoardWindow::nameFareWindows()
{
    for (int k = 0; k <= 12; ++k) {
        QLabel* label = m_ticketLabels[k];
        accessiblevalue::set(label, label->text());
        // The label above says whose fare a window shows: its number (full-width, maybe with
        // leading zeros) or, in window 1, a word.
        const QString shown = label->isVisibleTo(this)
            ? label->text().normalized(QString::NormalizationForm_KC).trimmed()
            : QString();
        bool number = false;
        const int ticket = shown.toInt(&number);
        QString name;
        if (number)
            name = QStringLiteral("整理券番号 %1 の運賃").arg(ticket);
        else if (!shown.isEmpty())
            name = QStringLiteral("%1 の運賃").arg(shown);
        else
            name = QStringLiteral("運賃の窓 %1").arg(k);
        m_fareDigits[k]->setAccessibleName(name);
    }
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
        nameFareWindows();
        m_labelPointSize[1] = plan.label1PointSize;
        font.setPointSizeF(plan.label1PointSize * m_shownScale);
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
    // Full screen, the window's own place is where it goes back to.
    const QPoint at = m_fullScreen ? m_normalGeometry.topLeft() : windowplacement::frameCorner(*this);
    info.left = pxToTwips(at.x());
    info.top = pxToTwips(at.y());
}

void DisplayBoardWindow::restoreBoardPosition(const BoardPosition& info)
{
    const QPoint at(twipsToPx(info.left), twipsToPx(info.top));
    // Full screen, the place is where the window goes back to.
    if (m_fullScreen)
        m_normalGeometry.moveTopLeft(at);
    else
        windowplacement::place(*this, at);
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
    if (m_fullScreen) p.fillRect(rect(), Qt::black);
    m_renderer.paintBackground(p, m_boardRect, m_fullScreen);
}

void DisplayBoardWindow::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // A press that a control passed on (it has no use for it) does not move the window.
    if (event->button() != Qt::LeftButton || childAt(event->position().toPoint())) return;
    if (const int edges = resizeEdgesAt(event->position().toPoint())) {
        m_resizeEdges = edges;
        m_resizeStart = event->globalPosition().toPoint();
        m_resizeStartScale = m_scale;
        return;
    }
    if (m_fullScreen) return;
    if (m_systemMove)
        m_systemMove();
    else if (QWindow* w = windowHandle())
        w->startSystemMove();
}

void DisplayBoardWindow::showError(const QString& title, const QString& text)
{
    m_dialogs->message(this, IDialogs::Icon::Critical, title, text);
}

// --- size and full screen -------------------------------------------------------------------

QSize DisplayBoardWindow::designSize()
{
    return {twipsToPx(kDesignWidthTwips), twipsToPx(kDesignHeightTwips)};
}

qreal DisplayBoardWindow::fitScale(const QSize& area)
{
    const QSize d = designSize();
    return std::max(kMinScale, std::min(qreal(area.width()) / d.width(), qreal(area.height()) / d.height()));
}

QSize DisplayBoardWindow::scaledSize(qreal scale)
{
    const QSize d = designSize();
    return {qRound(d.width() * scale), qRound(d.height() * scale)};
}

void DisplayBoardWindow::setBoardScale(qreal scale)
{
    m_scale = std::max(kMinScale, scale);
    if (m_fullScreen) return;
    resize(scaledSize(m_scale));
    keepOnScreen();
    layoutBoard();
}

bool DisplayBoardWindow::scaleFits(qreal scale) const
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return scale <= 1;
    const QSize area = s->availableGeometry().size();
    const QSize size = scaledSize(scale);
    return size.width() <= area.width() && size.height() <= area.height();
}

void DisplayBoardWindow::setBoardFullScreen(bool fullScreen)
{
    if (fullScreen == m_fullScreen) return;
    if (fullScreen) {
        m_normalGeometry = geometry();
        const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        m_fullScreen = true;
        clearMask();
        // Placed over the whole screen first, for systems without a window manager to do it.
        if (s) setGeometry(s->geometry());
        if (isVisible()) showFullScreen();
        qApp->installEventFilter(this);
        m_pointerTimer->start();
    } else {
        m_fullScreen = false;
        qApp->removeEventFilter(this);
        m_pointerTimer->stop();
        showPointer();
        if (isVisible()) showNormal();
        setGeometry(QRect(m_normalGeometry.topLeft(), scaledSize(m_scale)));
        keepOnScreen();
    }
    layoutBoard();
    m_viewActions[4]->setChecked(m_fullScreen);
}

void DisplayBoardWindow::keepOnScreen()
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s || m_fullScreen) return;
    const QRect area = s->availableGeometry();
    const int x = std::max(area.left(), std::min(pos().x(), area.right() + 1 - width()));
    const int y = std::max(area.top(), std::min(pos().y(), area.bottom() + 1 - height()));
    if (QPoint(x, y) != pos()) move(x, y);
}

void DisplayBoardWindow::layoutBoard()
{
    if (m_fullScreen) {
        m_shownScale = fitScale(size());
        const QSize board = scaledSize(m_shownScale);
        m_boardRect = QRect(QPoint((width() - board.width()) / 2, (height() - board.height()) / 2), board);
    } else {
        m_shownScale = m_scale;
        m_boardRect = QRect(QPoint(0, 0), scaledSize(m_scale));
    }
    for (const auto& [widget, design] : m_designRects) {
        if (widget == m_stopNameSign) {
            m_stopNameSign->setScale(m_shownScale);
            m_stopNameSign->move(m_boardRect.topLeft() + scaledRect(design, m_shownScale).topLeft());
        } else {
            widget->setGeometry(scaledRect(design, m_shownScale).translated(m_boardRect.topLeft()));
        }
    }
    applyLabelFonts();
    applyRoundedRegion();
    for (int k = 0; k < 4; ++k) {
        m_viewActions[k]->setChecked(!m_fullScreen && m_scale == kMenuScales[k]);
    }
    update();
}

void DisplayBoardWindow::applyLabelFonts()
{
    for (int k = 0; k <= 12; ++k) {
        QFont font = m_ticketLabels[k]->font();
        const qreal size = m_labelPointSize[k] * m_shownScale;
        if (!qFuzzyCompare(font.pointSizeF(), size)) {
            font.setPointSizeF(size);
            m_ticketLabels[k]->setFont(font);
        }
    }
}

void DisplayBoardWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutBoard();
}

void DisplayBoardWindow::renderBoard(QPainter& painter, const QRect& target) const
{
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : logicalDpiY();
    m_renderer.render(painter, target, m_shownScale, dpi);
}

QAction* DisplayBoardWindow::viewAction(int index) const
{
    return index >= 0 && index < int(m_viewActions.size()) ? m_viewActions[index] : nullptr;
}

void DisplayBoardWindow::createViewActions()
{
    auto* group = new QActionGroup(this);
    const QString names[4]
        = {QStringLiteral("等倍"), QStringLiteral("2倍"), QStringLiteral("3倍"), QStringLiteral("4倍")};
    for (int k = 0; k < 4; ++k) {
        auto* a = new QAction(names[k], this);
        a->setCheckable(true);
        a->setChecked(k == 0);
        group->addAction(a);
        const int factor = kMenuScales[k];
        connect(a, &QAction::triggered, this, [this, factor] {
            setBoardFullScreen(false);
            setBoardScale(factor);
            emit viewChanged();
        });
        m_viewActions[k] = a;
    }
    auto* full = new QAction(QStringLiteral("全画面表示"), this);
    full->setCheckable(true);
    full->setShortcut(QKeySequence(Qt::Key_F11));
    full->setShortcutContext(Qt::WindowShortcut);
    connect(full, &QAction::triggered, this, [this](bool on) {
        setBoardFullScreen(on);
        emit viewChanged();
    });
    addAction(full);
    m_viewActions[4] = full;

    auto* leave = new QAction(this);
    leave->setShortcut(QKeySequence(Qt::Key_Escape));
    leave->setShortcutContext(Qt::WindowShortcut);
    connect(leave, &QAction::triggered, this, [this] {
        if (!m_fullScreen) return;
        setBoardFullScreen(false);
        emit viewChanged();
    });
    addAction(leave);
    m_viewActions[5] = leave;
}

void DisplayBoardWindow::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    QMenu menu(this);
    for (int k = 0; k < 4; ++k) {
        m_viewActions[k]->setEnabled(scaleFits(kMenuScales[k]));
        menu.addAction(m_viewActions[k]);
    }
    menu.addAction(m_viewActions[4]);
    bool first = true;
    for (QAction* a : actions()) {
        if (a == m_viewActions[4] || a == m_viewActions[5]) continue;
        if (first) menu.addSeparator();
        first = false;
        menu.addAction(a);
    }
    showPointer();
    menu.exec(event->globalPos());
}

int DisplayBoardWindow::resizeEdgesAt(const QPoint& pos) const
{
    if (m_fullScreen) return 0;
    int edges = 0;
    if (pos.x() >= width() - kResizeGrip) edges |= Qt::RightEdge;
    if (pos.y() >= height() - kResizeGrip) edges |= Qt::BottomEdge;
    return edges;
}

void DisplayBoardWindow::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    const QPoint pos = event->position().toPoint();
    if (m_resizeEdges == 0) {
        const int edges = resizeEdgesAt(pos);
        if (edges == int(Qt::RightEdge | Qt::BottomEdge))
            setCursor(Qt::SizeFDiagCursor);
        else if (edges == Qt::RightEdge)
            setCursor(Qt::SizeHorCursor);
        else if (edges == Qt::BottomEdge)
            setCursor(Qt::SizeVerCursor);
        else if (!m_fullScreen)
            unsetCursor();
        return;
    }
    // The shape is kept: the edge dragged decides the scale, a corner the larger of both.
    const QPoint delta = event->globalPosition().toPoint() - m_resizeStart;
    const QSize start = scaledSize(m_resizeStartScale);
    const QSize d = designSize();
    qreal scale = 0;
    if (m_resizeEdges & Qt::RightEdge) scale = std::max(scale, qreal(start.width() + delta.x()) / d.width());
    if (m_resizeEdges & Qt::BottomEdge)
        scale = std::max(scale, qreal(start.height() + delta.y()) / d.height());
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (s) {
        const QRect area = s->availableGeometry();
        scale = std::min(scale, fitScale(QSize(area.right() + 1 - x(), area.bottom() + 1 - y())));
    }
    setBoardScale(scale);
}

void DisplayBoardWindow::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (m_resizeEdges != 0 && event->button() == Qt::LeftButton) {
        m_resizeEdges = 0;
        emit viewChanged();
    }
}

void DisplayBoardWindow::showPointer()
{
    if (cursor().shape() == Qt::BlankCursor) unsetCursor();
}

bool DisplayBoardWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Full screen: any movement over the board shows the pointer for another while.
    if (m_fullScreen && event->type() == QEvent::MouseMove && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == this) {
        showPointer();
        m_pointerTimer->start();
    }
    return QWidget::eventFilter(watched, event);
}
