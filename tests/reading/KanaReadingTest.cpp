// Announcements written in kana, as announcement files hold them (hiragana with a space between
// words, katakana, half-width katakana), and what a kana-only voice should be given: the kana
// as written, but the particles は and へ as ワ and エ and long o and u as ー, the spaces kept.
// The share read exactly right is printed for the text as it was handed over before (made
// katakana), MeCab's pronunciation alone and the stage; the floors are the figures reached
// when the table was written.

#include "reading/KanaText.h"
#include "reading/MecabReader.h"
#include "reading/ReadingStage.h"
#include "tests/support/SentenceTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <string>

namespace {

using sentencetable::Sentence;

// clang-format off
const Sentence kSentences[] = {
    {"つぎは、しやくしょまえ です。", "ツギワ、シヤクショマエ デス。"},
    {"このバスは、くうこうれんらくせん です。", "コノバスワ、クーコーレンラクセン デス。"},
    {"つぎは、ちゅうおうどおり です。", "ツギワ、チューオードーリ デス。"},
    {"つぎは、しおみばし です。", "ツギワ、シオミバシ デス。"},
    {"つぎは、はまだ です。", "ツギワ、ハマダ デス。"},
    {"つぎは、なかはま です。", "ツギワ、ナカハマ デス。"},
    {"つぎは、はしもと です。", "ツギワ、ハシモト デス。"},
    {"つぎは、おおはし です。", "ツギワ、オーハシ デス。"},
    {"つぎは、へいわどおり です。", "ツギワ、ヘイワドーリ デス。"},
    {"ちかてつへ おのりかえの かたは、つぎで おおりください。", "チカテツエ オノリカエノ カタワ、ツギデ オオリクダサイ。"},
    {"せいりけんを おとりください。", "セイリケンヲ オトリクダサイ。"},
    {"ｺﾉﾊﾞｽﾊ、ｴｷﾏｴﾕｷﾃﾞｽ。", "コノバスワ、エキマエユキデス。"},
    {"ﾂｷﾞﾊ、ｼｭｳﾃﾝ ｴｷﾏｴ ﾃﾞｽ。", "ツギワ、シューテン エキマエ デス。"},
    {"ツギハ、シヤクショマエ デス。", "ツギワ、シヤクショマエ デス。"},
    {"コノバスハ、クウコウユキデス。", "コノバスワ、クーコーユキデス。"},
    {"つぎは、しゅうてん、えきまえ です。", "ツギワ、シューテン、エキマエ デス。"},
    {"りょうがえは、ていしゃちゅうに おねがいします。", "リョーガエワ、テイシャチューニ オネガイシマス。"},
    {"ごじょうしゃ ありがとうございました。", "ゴジョーシャ アリガトーゴザイマシタ。"},
    {"おわすれものの ないよう ごちゅういください。", "オワスレモノノ ナイヨー ゴチューイクダサイ。"},
    {"つぎ とまります。", "ツギ トマリマス。"},
    {"つぎは、ふぇりー たーみなる いりぐち です。", "ツギワ、フェリー ターミナル イリグチ デス。"},
    {"つぎは、みなとまち にちょうめ です。", "ツギワ、ミナトマチ ニチョーメ デス。"},
    {"このばすは ぜんしゃ きんえん です。", "コノバスワ ゼンシャ キンエン デス。"},
    {"じぇいあーるせんは おのりかえです。", "ジェイアールセンワ オノリカエデス。"},
    {"のりかえは こちらです。", "ノリカエワ コチラデス。"},
    {"つぎは、きたはま いっちょうめ です。", "ツギワ、キタハマ イッチョーメ デス。"},
    {"つぎは、とうきょうえき です。", "ツギワ、トーキョーエキ デス。"},
    {"ばすが とまってから せきを おたちください。", "バスガ トマッテカラ セキヲ オタチクダサイ。"},
    {"つぎは、こうみんかん いりぐち です。", "ツギワ、コーミンカン イリグチ デス。"},
    {"しゃないでは、けいたいでんわを まなーもーどに してください。", "シャナイデワ、ケイタイデンワヲ マナーモードニ シテクダサイ。"},
};
// clang-format on

constexpr int kSentenceCount = int(std::size(kSentences));

// Read exactly right when the table was written (with naist-jdic).
constexpr int kRightAsHandedOverBefore = 3;
constexpr int kRightByMeCabAlone = 25;
constexpr int kRightByTheStage = 29;

// Each group of the text between spaces as MeCab says it, in hiragana, the spaces kept.
QString mecabAlone(MecabReader& mecab, const QString& text)
{
    QStringList groups;
    for (const QString& group :
        text.normalized(QString::NormalizationForm_KC).split(u' ', Qt::SkipEmptyParts)) {
        QString kana;
        for (const Morpheme& m : mecab.parse(kanatext::toHiragana(group)))
            kana += m.pronunciation.isEmpty() ? kanatext::toKatakana(m.surface) : m.pronunciation;
        groups << kana;
    }
    return groups.join(u' ');
}

int countRight(const std::function<QString(const QString&)>& read, bool show)
{
    return sentencetable::countRight(kSentences, read, show);
}

void figure(const std::string& what, int right)
{
    sentencetable::figure(("kana announcements, " + what).c_str(), right, kSentenceCount);
}

TEST(KanaReadingAccuracy, AsHandedOverBeforeMeCabAloneAndTheStage)
{
    const int before = countRight(
        [](const QString& text) {
            return kanatext::toKatakana(text.normalized(QString::NormalizationForm_KC));
        },
        false);
    figure("as handed over before", before);
    EXPECT_GE(before, kRightAsHandedOverBefore);

    MecabReader mecab(MecabReader::debianDictionaryDirs());
    ASSERT_TRUE(mecab.load());
    const int alone = countRight([&](const QString& text) { return mecabAlone(mecab, text); }, false);
    figure("MeCab alone", alone);
    EXPECT_GE(alone, kRightByMeCabAlone);

    const ReadingStage stage;
    const int right = countRight([&](const QString& text) { return stage.read(text).kana; }, true);
    figure("reading stage", right);
    EXPECT_GE(right, kRightByTheStage);
}

struct Case {
    const char* what;
    const char* text;
    const char* kana;
};

// clang-format off
const Case kCases[] = {
    {"the particle in hiragana", "つぎは、えきまえ です。", "ツギワ、エキマエ デス。"},
    {"the particle before a space", "このばすは ぜんしゃ きんえん です。", "コノバスワ ゼンシャ キンエン デス。"},
    {"between two known words", "じぇいあーるせんはおのりかえです。", "ジェイアールセンワオノリカエデス。"},
    {"へ and は in one line", "ちかてつへ おのりかえの かたは、つぎで おおりください。", "チカテツエ オノリカエノ カタワ、ツギデ オオリクダサイ。"},
    {"a word ending on the particle", "こんにちは、", "コンニチワ、"},
    {"katakana", "ツギハ、シヤクショマエ デス。", "ツギワ、シヤクショマエ デス。"},
    {"katakana with long vowels", "コノバスハ、クウコウユキデス。", "コノバスワ、クーコーユキデス。"},
    {"half-width katakana, voiced marks joined", "ｺﾉﾊﾞｽﾊ、ﾄﾞｳﾌﾞﾂｴﾝﾏｴﾕｷﾃﾞｽ。", "コノバスワ、ドーブツエンマエユキデス。"},
    {"long vowels MeCab knows", "つぎは、ちゅうおうどおり です。", "ツギワ、チューオードーリ デス。"},
    {"おお as one long vowel", "つぎは、おおはし です。", "ツギワ、オーハシ デス。"},
    {"ちょうめ, which MeCab cuts", "つぎは、みなとまち にちょうめ です。", "ツギワ、ミナトマチ ニチョーメ デス。"},
    {"は starting a name", "つぎは、はまだ です。", "ツギワ、ハマダ デス。"},
    {"は inside a name MeCab does not know", "つぎは、なかはま です。", "ツギワ、ナカハマ デス。"},
    {"は of a known word", "つぎは、しおみばし、はしもと です。", "ツギワ、シオミバシ、ハシモト デス。"},
    {"へ of a known word", "つぎは、へいわどおり です。", "ツギワ、ヘイワドーリ デス。"},
    {"a lone は", "は", "ハ"},
    {"spaces: one each, none at the ends", "  つぎは　　えきまえ   です ", "ツギワ エキマエ デス"},
    {"を stays ヲ", "せいりけんを おとりください。", "セイリケンヲ オトリクダサイ。"},
};
// clang-format on

TEST(KanaReading, ParticlesLongVowelsAndSpaces)
{
    const ReadingStage stage;
    ASSERT_TRUE(stage.available());
    for (const Case& c : kCases) {
        const ReadingStage::Result r = stage.read(QString::fromUtf8(c.text));
        EXPECT_EQ(r.kana.toStdString(), c.kana) << c.what;
        EXPECT_TRUE(r.complete) << c.what;
    }
}

// A particle after a particle, and へ after a word MeCab does not know: MeCab cuts them right,
// and the kana are as sure as a particle between two words. Words that start with は or へ
// stay as written.
// clang-format off
const Case kParticleChains[] = {
    {"へ before は and a pause", "しみんびょういんへは、こちらで おのりかえください。", "シミンビョーインエワ、コチラデ オノリカエクダサイ。"},
    {"へ before は and a verb", "くうこうへはまいりません。", "クーコーエワマイリマセン。"},
    {"へ before も", "ちかてつへも のりかえられます。", "チカテツエモ ノリカエラレマス。"},
    {"katakana へは", "ｸｳｺｳﾍﾊ ﾏｲﾘﾏｾﾝ", "クーコーエワ マイリマセン"},
    {"では before a verb", "ここではのれません。", "ココデワノレマセン。"},
    {"には before a verb", "えきまえにはとまりません。", "エキマエニワトマリマセン。"},
    {"へ after a word MeCab cuts, before a word", "えきへむかいます。", "エキエムカイマス。"},
    {"へ after a word MeCab cuts, before a noun", "えきへおこしのかたは、つぎで おおりください。", "エキエオコシノカタワ、ツギデ オオリクダサイ。"},
    {"へ starting a word after one", "つぎは、かみへいわ です。", "ツギワ、カミヘイワ デス。"},
    {"へ before scraps", "つぎは、ひがしへんみ です。", "ツギワ、ヒガシヘンミ デス。"},
    {"へ before や, which starts words", "おおへや", "オーヘヤ"},
    {"は starting a word after a particle", "えきまえのはしもと", "エキマエノハシモト"},
    {"は inside a name after に", "つぎは、きたにはま です。", "ツギワ、キタニハマ デス。"},
};
// clang-format on

TEST(KanaReading, ParticlesAfterParticlesAndWordsMeCabCuts)
{
    const ReadingStage stage;
    ASSERT_TRUE(stage.available());
    for (const Case& c : kParticleChains)
        EXPECT_EQ(stage.read(QString::fromUtf8(c.text)).kana.toStdString(), c.kana) << c.what;
}

TEST(KanaReading, TheOperatorsEntriesWinInKanaTextsToo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(QDir(dir.path()).filePath(ReadingStage::dictionaryFileName()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // MeCab cuts とうきょうえき as とう|きょうえき and keeps トウ; the operator writes it down.
    f.write("とうきょうえき,トーキョーエキ\nはま,ハマー\n");
    f.close();
    const ReadingStage stage(dir.path());
    ASSERT_TRUE(stage.dictionaryProblems().isEmpty());
    EXPECT_EQ(stage.read(QStringLiteral("つぎは、とうきょうえき です。")).kana,
        QStringLiteral("ツギワ、トーキョーエキ デス。"));
    EXPECT_EQ(ReadingStage().read(QStringLiteral("つぎは、とうきょうえき です。")).kana,
        QStringLiteral("ツギワ、トウキョーエキ デス。"));
    EXPECT_EQ(stage.read(QStringLiteral("つぎは、なかはま です。")).kana,
        QStringLiteral("ツギワ、ナカハマー デス。"));
}

TEST(KanaReading, NumbersInAKanaTextAreStillRead)
{
    const ReadingStage::Result r = ReadingStage().read(QStringLiteral("つぎは、3ばんのりばです。"));
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.kana, QStringLiteral("ツギワ、サンバンノリバデス。"));
}

} // namespace
