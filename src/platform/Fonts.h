#pragma once
// The Japanese system faces the program names ("ＭＳ ゴシック", "ＭＳ 明朝", "ＭＳ Ｐゴシック"),
// mapped onto the metric-compatible IPA faces, which are what our platforms ship.

#include <QString>

namespace fonts {

// The face names as the program writes them.
inline QString msGothic()
{
    return QStringLiteral("ＭＳ ゴシック");
}
inline QString msMincho()
{
    return QStringLiteral("ＭＳ 明朝");
}
inline QString msPGothic()
{
    return QStringLiteral("ＭＳ Ｐゴシック");
}

} // namespace fonts

// Makes "ＭＳ ゴシック", "ＭＳ 明朝", "ＭＳ Ｐゴシック" and their ASCII names ("MS Gothic",
// "MS Mincho", "MS PGothic") resolve to IPAGothic, IPAMincho and IPAPGothic. Call once at
// start-up, after the QGuiApplication exists and before any of these faces is drawn. Calling it
// again does no harm.
void registerFontSubstitutes();
