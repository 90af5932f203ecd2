// The console's captions under the system's font: the console keeps its own sizes, as the
// controls' places and sizes are fixed, so every caption fits its control and the console
// looks the same whatever size the application's font has, set before the console is made or
// while it is open.
#include "board/BacklightState.h"
#include "console/ConsoleWindow.h"
#include "ticket/PluginCache.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <gtest/gtest.h>

namespace {

// The room a control gives its caption, as its style lays it out.
QRect captionRoom(QWidget* w)
{
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        if (b->menu() != nullptr)
            room.setWidth(room.width() - b->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, b));
        return room;
    }
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(c);
        opt.text = c->text();
        return c->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, c);
    }
    if (auto* l = qobject_cast<QLabel*>(w)) return l->contentsRect();
    return w->rect();
}

QString captionOf(QWidget* w)
{
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    return {};
}

// Every caption of the console that does not fit: the control, its caption, what it needs and
// what it has.
QStringList cutCaptions(ConsoleWindow& console)
{
    QStringList cut;
    for (QWidget* w : console.findChildren<QWidget*>()) {
        const QFontMetrics fm(w->font());
        if (auto* box = qobject_cast<QGroupBox*>(w); box && !box->title().isEmpty()) {
            // The title stands inside the box, one line high above its contents.
            const int need = fm.horizontalAdvance(box->title());
            const int room = box->width() - 2 * box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
            if (need > room)
                cut << QStringLiteral("%1 「%2」: %3 > %4")
                           .arg(box->objectName(), box->title())
                           .arg(need)
                           .arg(room);
            continue;
        }
        const QString text = captionOf(w);
        if (text.isEmpty()) continue;
        const QRect room = captionRoom(w);
        const QSize need(fm.horizontalAdvance(text), fm.height());
        if (need.width() > room.width() || need.height() > room.height() + 1)
            cut << QStringLiteral("%1 「%2」: %3×%4 > %5×%6")
                       .arg(w->objectName(), text)
                       .arg(need.width())
                       .arg(need.height())
                       .arg(room.width())
                       .arg(room.height());
    }
    return cut;
}

TEST(ConsoleCaptionsTest, EveryCaptionFitsItsControlWhateverTheApplicationsFont)
{
    const QFont design = QApplication::font();
    const struct {
        qreal pointSize; // the application's font; 0 keeps the platform's
        bool whileOpen; // set after the console is made
    } cases[] = {{0, false}, {14, false}, {14, true}, {20, false}, {6, true}};
    QImage designLook; // the console under the platform's font
    for (const auto& c : cases) {
        SCOPED_TRACE(
            testing::Message() << "point size " << c.pointSize << (c.whileOpen ? " while open" : ""));
        QFont appFont = design;
        if (c.pointSize > 0) appFont.setPointSizeF(c.pointSize);
        if (!c.whileOpen) QApplication::setFont(appFont);
        BacklightState backlight;
        ticket::PluginCache plugins;
        ConsoleWindow console(backlight, plugins);
        console.showKeypadEntry(QStringLiteral("88888"), QStringLiteral("888"));
        console.show();
        if (c.whileOpen) QApplication::setFont(appFont);
        QApplication::processEvents();
        const QStringList cut = cutCaptions(console);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
        const QImage look = console.grab().toImage();
        if (designLook.isNull()) designLook = look;
        EXPECT_EQ(look, designLook) << "the console looks the same under every size of the system's font";
        if (const QString out = qEnvironmentVariable("FAREBOARD_SCREENSHOTS"); !out.isEmpty())
            console.grab().save(
                QDir(out).filePath(QStringLiteral("console-font-%1%2.png")
                                       .arg(c.pointSize)
                                       .arg(c.whileOpen ? QStringLiteral("-open") : QString())));
        QApplication::setFont(design);
    }
}

} // namespace
