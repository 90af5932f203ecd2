/*
 * Runs a table of short texts through builtinvoice::speakableText and compares each result
 * exactly, covering marks, full-width forms, kana repeat marks and kanji.
 */
#include "reading/BuiltInVoiceText.h"

#include <gtest/gtest.h>

// Neighbours matter: in 3.5キロ. the point between digits stays, while the one after キロ becomes 。.
TEST(BuiltInVoiceText, MarksTheVoiceWouldNameInEnglishAreSaidAsJapaneseOrPauses)
{
    // Both input and expected result, so kana with Japanese punctuation and a space must come back
    // unchanged.
    const QString sentence = QStringLiteral("つぎは、しやくしょまえ です。");
    const struct {
        QString text;
        QString said;
    } cases[] = {
        {QStringLiteral("ケンミン・ケンリツ"), QStringLiteral("ケンミン、ケンリツ")},
        {QStringLiteral("ケンミン･ケンリツ"), QStringLiteral("ケンミン、ケンリツ")}, // half-width
        {QStringLiteral("ノボリ/クダリ"), QStringLiteral("ノボリ、クダリ")},
        {QStringLiteral("ワリビキ５０％"), QStringLiteral("ワリビキ50パーセント")},
        {QStringLiteral("Ａ＆Ｂ"), QStringLiteral("A アンド B").remove(u' ')},
        {QStringLiteral("1+1=2"), QStringLiteral("1プラス1イコール2")},
        {QStringLiteral("#3 @エキ"), QStringLiteral("シャープ3 アットエキ")},
        {QStringLiteral("3.5キロ. ツギ"), QStringLiteral("3.5キロ。 ツギ")},
        {QStringLiteral("*ツギ~"), QStringLiteral("ツギ〜")},
        {QStringLiteral("いすゞ こゝろ"), QStringLiteral("いすず こころ")},
        {QStringLiteral("ゝハジメ"), QStringLiteral("ハジメ")}, // nothing to repeat
        {QStringLiteral("ハヶサキ ヵショ"), QStringLiteral("ハケサキ カショ")},
        {QStringLiteral("ツギワ市役所マエ"), QStringLiteral("ツギワ マエ")}, // an unread kanji is left out
        {QStringLiteral("県々"), QString()},
        {sentence, sentence},
    };
    // QString() compares equal to an empty string, so the 県々 row accepts a null or an empty
    // result.
    for (const auto& c : cases)
        EXPECT_EQ(builtinvoice::speakableText(c.text), c.said) << c.text.toStdString();
}
