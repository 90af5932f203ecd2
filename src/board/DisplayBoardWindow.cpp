/*
 * Builds the fare board's child controls from fixed twips tables and turns calls from the rest of
 * the program into changes on them. The constructor creates the controls and records each one's
 * scale-1 rectangle in m_designRects; layoutControls later derives each position from that list,
 * the scale and the board's place in the window. Fare windows and ticket labels share an index, 1
 * to 12 for the visible ones and 0 for a hidden one, and nameFareWindows ties each window to its
 * label. Painting goes through m_renderer, on the window in paintBoard and for any other painter
 * in renderBoard, which adds the lamp strip itself.
 */
#include "board/DisplayBoardWindow.h"
#include "platform/Colour.h"

#include "board/BoardArtwork.h"
#include "board/BoardGeometry.h"
#include "board/BoardSetup.h"
#include "board/StopLamp.h"
#include "digits/DigitDesign.h"
#include "digits/DigitFonts.h"
#include "digits/FareDigit.h"
#include "platform/AccessibleValue.h"
#include "platform/Clock.h"
#include "platform/ProgramInfo.h"
#include "stopname/StopNameSign.h"
#include "widgets/AccessibleInterfaces.h"
#include "widgets/WindowKeys.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <exception>
#include <new>
#include <optional>

using boardgeometry::scaledRect;

namespace {

// Converts each of the four values on its own: at 15 twips per pixel, (480, 1995, 975, 510)
// becomes 32, 133, 65 x 34 px.
QRect twipsRect(int left, int top, int width, int height)
{
    return {twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height)};
}

// Design layout of the board, twips.
constexpr int kFareDigitLeft[6] = {480, 1593, 2706, 3819, 4932, 6045};
// Two rows of six windows. The labels are 330 twips high, so label 1 ends at 1680 + 330 = 2010,
// just below its window's top at 1995; labels must therefore stay above the windows in the
// stacking order.
constexpr int kFareDigitTop[2] = {1995, 2865};
// Indexed by label number minus 1. The columns do not match exactly between the rows (label 6 at
// 6180, label 12 at 6135), which is why each label has its own entry where the fare windows use a
// column table.
constexpr int kLabelLeft[12] = {600, 1716, 2832, 3948, 5064, 6180, 600, 1716, 2832, 3948, 5064, 6135};
constexpr int kLabelTop[12] = {1680, 1680, 1680, 1680, 1680, 1680, 2550, 2565, 2565, 2565, 2565, 2565};

} // namespace

DisplayBoardWindow::DisplayBoardWindow(QWidget* parent)
    : BoardWindowFrame(parent)
{
    // Fonts are registered before any control is created, so that a control asking for one by name
    // can find it.
    registerPanelFonts();
    registerDigitFonts();
    setObjectName(QStringLiteral("Form1"));
    windowkeys::takeProgramKeys(this); // the console's keys work on the board too

    // Kept as the unlit panel that setPicture compares against. Entries 1 and 2 stay null images
    // until someone fills them through artwork().
    m_artwork[0] = builtInBoardPicture(PanelLight::Off);
    m_renderer.setPicture(m_artwork[0], int(PanelLight::Off));

    // The sign first, so the fare windows and labels lie above it in the stacking order.
    // The fare windows and the sign tell assistive technology what they show.
    accessiblevalue::installInterfaces();
    createSign();
    createFareWindows();
    createClockDigits();
    createTicketLabels();
    // This and nameFareWindows use the label and fare window pointers without a null check, so
    // both must come after the create calls.
    setLabelColour(0x00FFFFFF);
    nameFareWindows();

    // Not one of the board's controls: it lies on the frame's strip, laid out with them.
    m_stopLamp = new StopLamp(this);
    // Without an explicit hide, a child made before its window is shown would appear together with
    // it. setStopLampShown reveals it.
    m_stopLamp->hide();
    connect(m_stopLamp, &StopLamp::clicked, this, &DisplayBoardWindow::stopLampClicked);

    m_clockTimer = new QTimer(this);
    m_clockTimer->setObjectName(QStringLiteral("Timer1"));
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this, &DisplayBoardWindow::onClockTick);
}

void DisplayBoardWindow::createSign()
{
    m_stopNameSign = new StopNameSign(this);
    m_stopNameSign->setGeometry(twipsRect(795, 480, 5850, 585));
    // Layout starts from this stored rectangle each time, not from the control's current geometry,
    // so rounding does not build up over repeated scale changes.
    m_designRects.emplace_back(m_stopNameSign, m_stopNameSign->geometry());
    m_stopNameSign->setAccessibleName(QStringLiteral("停留所名"));
    m_stopNameSign->setAccessibleDescription(QStringLiteral("次の停留所の名前を流して見せる表示"));
}

void DisplayBoardWindow::createFareWindows()
{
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
            // Windows run left to right, then down: window 8 takes column (8 - 1) % 6 = 1 and row
            // (8 - 1) / 6 = 1, so left 1593 and top 2865 twips.
            d->setProperties(digits::fareWindowDesign());
            d->setGeometry(twipsRect(kFareDigitLeft[(i - 1) % 6], kFareDigitTop[(i - 1) / 6], 975, 510));
        }
        m_designRects.emplace_back(d, d->geometry());
        connect(d, &SegmentDigit::doubleClicked, this, [this, i] { onFareDigitDoubleClicked(i); });
        m_fareDigits[i] = d;
    }
}

void DisplayBoardWindow::createClockDigits()
{
    for (int j = 0; j < 2; ++j) {
        auto* d = new FareDigit(this);
        const QString name = QStringLiteral("TimeDegit(%1)").arg(j);
        d->setObjectName(name);
        d->setAccessibleName(j == 0 ? QStringLiteral("時計の時") : QStringLiteral("時計の分"));
        d->setAccessibleDescription(QStringLiteral("今の時刻"));
        d->setProperties(digits::clockDigitDesign(j));
        d->setGeometry(twipsRect(j == 0 ? 5595 : 5985, 30, 345, 330));
        m_designRects.emplace_back(d, d->geometry());
        // restartClockIfShown tests this hidden state on digit 0, so hiding the digits is also
        // what keeps the clock from being restarted.
        d->hide();
        m_clockDigits[j] = d;
    }
}

void DisplayBoardWindow::createTicketLabels()
{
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
            // Full-width digits for display; nameFareWindows normalizes them back before reading
            // the number.
            l->setText(toFullWidth(QString::number(i)));
            l->setGeometry(twipsRect(kLabelLeft[i - 1], kLabelTop[i - 1], 780, 330));
        }
        m_designRects.emplace_back(l, l->geometry());
        // The unscaled size that applyLabelFonts multiplies. It is kept apart because the label's
        // own font holds the already scaled size.
        m_labelPointSize[i] = kLabelDesignPointSize;
        m_ticketLabels[i] = l;
    }
}

// The controls, the lamp and the timer are children of this window, so Qt deletes them; the raw
// pointers to them need no delete here.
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

// An index outside 0..2 throws std::out_of_range, unlike the control accessors, which return
// nullptr. Writing through the reference repaints nothing, and replacing entry 0 changes what
// setPicture recognizes as the unlit panel.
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
            // Copies that share their data have the same cache key, which saves the pixel
            // comparison. A picture loaded from a file has a key of its own, so it is matched by
            // its pixels in a common format.
            if (picture.cacheKey() == art.cacheKey()
                || picture.convertToFormat(QImage::Format_RGB32) == art) {
                builtInLight = int(light);
                break;
            }
        }
    }
    // With no match builtInLight is still empty, and the picture goes to the renderer without a
    // panel light.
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
    // isHidden reports the digit's own state, not whether it is on screen, so the clock also
    // restarts while the whole board window is closed. The digits change at the first tick, one
    // interval later.
    if (!m_clockDigits[0]->isHidden()) m_clockTimer->start();
}

void DisplayBoardWindow::clearDisplay()
{
    setStopName(QString());
    for (int slot = 1; slot <= 12; ++slot)
        resetFareWindow(slot, false);
    stopClock();
}

// The pointer is kept, so the clock must outlive its use here; nullptr goes back to the system
// clock. The change shows at the next tick.
void DisplayBoardWindow::setClock(const IClock* clock)
{
    m_clock = clock;
}

void DisplayBoardWindow::onClockTick()
{
    const QDateTime now = m_clock ? m_clock->now() : QDateTime::currentDateTime();
    const QString text = now.toString(QStringLiteral("HH:mm:ss"));
    // Cut from fixed places in the text: "09:05:30" gives 9 here and 5 from position 3 below. As
    // numbers they lose the leading zero, so any padding is up to the digit's settings.
    m_clockDigits[0]->setValue(text.left(2).toInt());
    m_clockDigits[1]->setValue(text.mid(3, 2).toInt());
}

void DisplayBoardWindow::onFareDigitDoubleClicked(int i)
{
    FareDigit* source = fareDigit(i);
    // A bad index or a digit without userSet leaves before digitDialogOpened, so the two signals
    // stay paired. Closing is signalled after a cancelled dialog too.
    if (!source || !source->userSet()) return;
    emit digitDialogOpened();
    const int result = m_digitDialog ? m_digitDialog(*source) : source->showSettingsDialog();
    if (result == 1) {
        const qint16 zeroMode = source->zeroMode();
        const qint16 shift = source->shift();
        const qint16 fillZero = source->fillZero();
        for (int k = 1; k <= 12; ++k) {
            FareDigit* d = m_fareDigits[k];
            // The value is read before the settings change and set again after them, so the same
            // fare is shown under the new settings.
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

// Must run after any change to a label's text or visibility, as the names are computed here and do
// not follow the labels by themselves.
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
    // Red is in the low byte: 0x000000FF is red, 0x00FF0000 blue.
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
        // The plan is computed before any label is touched, so an exception from it leaves the
        // labels as they were.
        const TicketLabelPlan plan = ticketLabelPlan(scheme, zeroPad);
        QLabel* first = m_ticketLabels[1];
        QFont font = first->font();
        font.setFamily(plan.label1Family);
        first->setFont(font);
        for (int k = 1; k <= 12; ++k) {
            // An entry without a text leaves that label's present text in place.
            if (plan.text[k]) m_ticketLabels[k]->setText(*plan.text[k]);
        }
        nameFareWindows();
        // The unscaled size is stored for later layouts, while the font is set at the scale shown
        // now: a size of 12 at scale 1.5 gives 18 points at once, without a new layout.
        m_labelPointSize[1] = plan.label1PointSize;
        font.setPointSizeF(plan.label1PointSize * shownScale());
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
    const QPoint at = windowPlace();
    info.left = pxToTwips(at.x());
    info.top = pxToTwips(at.y());
}

void DisplayBoardWindow::restoreBoardPosition(const BoardPosition& info)
{
    const QPoint at(twipsToPx(info.left), twipsToPx(info.top));
    // Full screen, the place is where the window goes back to.
    setWindowPlace(at);
}

DigitModes DisplayBoardWindow::digitModes() const
{
    DigitModes modes;
    for (int i = 1; i <= 12; ++i) {
        const FareDigit* d = m_fareDigits[i];
        // The record counts from 0 and the windows from 1, so window 1 is entry 0; restoreDigits
        // uses the same shift.
        modes[i - 1] = DigitModeEntry {d->shift(), d->zeroMode(), d->fillZero()};
    }
    return modes;
}

void DisplayBoardWindow::restoreDigits(const DigitModes& modes, const OptionValues& asStored)
{
    const OptionValues::DigitColours& colours = asStored.digitColours;
    const auto colourDigit = [&colours](FareDigit* d) {
        d->setBackColour(colours.back);
        d->setUnlitColour(colours.unlit);
        d->setLitColour(colours.lit);
    };
    for (int i = 1; i <= 12; ++i) {
        FareDigit* d = m_fareDigits[i];
        const DigitModeEntry& e = modes[i - 1];
        d->setZeroMode(e.zeroMode);
        d->setShift(e.shift);
        d->setFillZero(e.fillZero);
        colourDigit(d);
        // Blanked after the modes and colours are in place, so fares shown before the restore do
        // not survive it. The clock digits below take the colours but no modes.
        d->setValue(QStringLiteral(" "));
    }
    for (FareDigit* d : m_clockDigits)
        colourDigit(d);
    const OptionValues::StopName& sign = asStored.stopName;
    m_stopNameSign->setBackColour(sign.backColour);
    m_stopNameSign->setForeColour(sign.nameColour);
    m_stopNameSign->setPrefixMode(static_cast<qint16>(sign.prefixMode));
    m_stopNameSign->setPrefixColour(sign.prefixColour);
    m_stopNameSign->setPrefixBold(OptionValues::isChecked(sign.prefixBold));
    m_stopNameSign->setPrefixFontMode(static_cast<qint16>(sign.prefixFont));
}

void DisplayBoardWindow::setFareValue(int slot, const QVariant& value)
{
    // Slots outside 1..12 are ignored, which also keeps callers away from hidden window 0.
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

void DisplayBoardWindow::paintBoard(QPainter& painter, const QRect& board, bool cutCorners)
{
    m_renderer.paintBackground(painter, board, cutCorners);
}

void DisplayBoardWindow::paintStrip(QPainter& painter, const QRect& strip)
{
    painter.fillRect(strip, StopLamp::stripColour());
}

void DisplayBoardWindow::setStopLampShown(bool shown)
{
    // isStopLampShown looks at the strip's height, not at the lamp, so the lamp's visibility and
    // the strip have to change together here.
    m_stopLamp->setVisible(shown);
    setBottomStrip(shown ? boardgeometry::kLampStripHeight : 0);
}

void DisplayBoardWindow::setStopLampLit(bool lit)
{
    m_stopLamp->setLit(lit);
}

void DisplayBoardWindow::showError(const QString& title, const QString& text)
{
    m_dialogs->message(this, IDialogs::Icon::Critical, title, text);
}

void DisplayBoardWindow::layoutControls(qreal scale, const QRect& board)
{
    for (const auto& [widget, design] : m_designRects) {
        // The sign sets its own size from the scale, so it is only moved. With the board at (100,
        // 50) and scale 2, its design corner (53, 32) lands at (206, 114).
        if (widget == m_stopNameSign) {
            m_stopNameSign->setScale(scale);
            m_stopNameSign->move(board.topLeft() + scaledRect(design, scale).topLeft());
        } else {
            widget->setGeometry(scaledRect(design, scale).translated(board.topLeft()));
        }
    }
    applyLabelFonts(scale);
    // The lamp is not in m_designRects, so it is placed separately, and the pointer is null until
    // the constructor has created it.
    if (m_stopLamp)
        m_stopLamp->setGeometry(
            scaledRect(boardgeometry::lampDesignRect(), scale).translated(board.topLeft()));
}

void DisplayBoardWindow::applyLabelFonts(qreal scale)
{
    for (int k = 0; k <= 12; ++k) {
        QFont font = m_ticketLabels[k]->font();
        const qreal size = m_labelPointSize[k] * scale;
        // Skips setFont when the size is already right, which avoids needless font changes on a
        // repeated layout at one scale.
        if (!qFuzzyCompare(font.pointSizeF(), size)) {
            font.setPointSizeF(size);
            m_ticketLabels[k]->setFont(font);
        }
    }
}

void DisplayBoardWindow::renderBoard(QPainter& painter, const QRect& target) const
{
    // A painter without a device falls back to this window's own resolution.
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : logicalDpiY();
    if (!isStopLampShown()) {
        m_renderer.render(painter, target, shownScale(), dpi);
        return;
    }
    // The board and the lamp's strip below it, fitted together.
    const int strip = boardgeometry::kLampStripHeight;
    // The scale leaves room for the strip, so board and strip together fit the target. It is
    // separate from shownScale(), which is the window's scale and is still what the renderer
    // receives.
    const qreal s = boardgeometry::fitScale(target.size(), strip);
    const QSize frame = boardgeometry::scaledSize(s, strip);
    const QPoint at = target.topLeft()
        + QPoint((target.width() - frame.width()) / 2, (target.height() - frame.height()) / 2);
    const QRect board(at, boardgeometry::scaledSize(s));
    m_renderer.render(painter, board, shownScale(), dpi);
    // QRect::bottom() is the last row inside the board, so the strip starts one below it. Its
    // height is what remains of the frame, so separate rounding of the two sizes leaves no gap at
    // the end.
    painter.fillRect(QRect(board.left(), board.bottom() + 1, board.width(), frame.height() - board.height()),
        StopLamp::stripColour());
    // Drawn from the design rectangle and the lit state, not from the lamp widget's geometry,
    // which follows the window's scale and not s.
    StopLamp::paintLamp(
        painter, QRectF(scaledRect(boardgeometry::lampDesignRect(), s).translated(at)), m_stopLamp->isLit());
}
