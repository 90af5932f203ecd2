#include "widgets/DisabledLook.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>

namespace {

// The application's own style, with disabled text etched: a copy in the palette's light colour
// one pixel below and to the right, under the dimmed text. Text already lighter than the etch
// (white captions on the console's black) is left as it is.
class EtchedDisabledText final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
        const QString& text, QPalette::ColorRole textRole) const override
    {
        const QColor ink = textRole == QPalette::NoRole ? painter->pen().color() : palette.color(textRole);
        const QColor etch = palette.color(QPalette::Light);
        if (!enabled && !text.isEmpty() && etch.lightness() - ink.lightness() > kEtchContrast) {
            const QPen pen = painter->pen();
            painter->setPen(etch);
            QProxyStyle::drawItemText(
                painter, rect.translated(1, 1), flags, palette, true, text, QPalette::NoRole);
            painter->setPen(pen);
        }
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
    }

private:
    static constexpr int kEtchContrast = 64;
};

} // namespace

namespace disabledlook {

void install()
{
    if (!dynamic_cast<EtchedDisabledText*>(QApplication::style()))
        QApplication::setStyle(new EtchedDisabledText(QStyleFactory::create(QApplication::style()->name())));
    QPalette palette = QApplication::palette();
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, kText);
    palette.setColor(QPalette::Disabled, QPalette::Light, kEtch);
    QApplication::setPalette(palette);
}

} // namespace disabledlook
