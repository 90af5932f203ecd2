/*
 * Registers IPA fonts as substitutes for the Windows face names and checks both Qt's substitution
 * table and the font it really picks.
 */
#include "platform/Fonts.h"

#include <QFont>
#include <QFontInfo>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

TEST(FontSubstitutes, WindowsFaceNamesResolveToTheIpaFaces)
{
    registerFontSubstitutes();
    registerFontSubstitutes(); // a second call adds nothing
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic")},
        {QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic")},
        {QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho")},
        {QStringLiteral("MS Mincho"), QStringLiteral("IPAMincho")},
        {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")},
        {QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic")},
    };
    for (const auto& [windowsName, ipa] : cases) {
        SCOPED_TRACE(windowsName.toStdString());
        EXPECT_EQ(
            QFont::substitutes(windowsName), QStringList {ipa.toLower()}); // Qt keeps them in lower case
        // QFontInfo tells the font actually matched, so the IPA fonts must be installed where this
        // runs.
        EXPECT_EQ(QFontInfo(QFont(windowsName)).family(), ipa);
    }
    // The helpers return the full-width names, which are among the keys registered above, so fonts
    // made from them are substituted too.
    EXPECT_EQ(fonts::msGothic(), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(fonts::msMincho(), QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(fonts::msPGothic(), QStringLiteral("ＭＳ Ｐゴシック"));
}

} // namespace
