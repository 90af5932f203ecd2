// How many real announcements the stage reads exactly right: MeCab alone, the stage without a
// reading dictionary, and the stage with a dictionary of the stop names it got wrong. The
// expected kana are written by hand as a speaker says them: particles は and へ as ワ and エ,
// long o and u as ー, ei as エイ, the text's 、 and 。 kept as pauses.
//
// The floors below are the figures reached when the table was written: a change that reads
// fewer sentences right fails here.

#include "reading/MecabReader.h"
#include "reading/ReadingStage.h"
#include "tests/support/SentenceTable.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <string>

namespace {

using sentencetable::Sentence;

// clang-format off
const Sentence kSentences[] = {
    // next stop
    {"次は、市役所前です。", "ツギワ、シヤクショマエデス。"},
    {"次は、中央図書館です。", "ツギワ、チューオートショカンデス。"},
    {"次は、県庁前です。", "ツギワ、ケンチョーマエデス。"},
    {"次は、本町三丁目です。", "ツギワ、ホンマチサンチョーメデス。"},
    {"次は、日赤病院前です。", "ツギワ、ニッセキビョーインマエデス。"},
    {"次は、大手町です。", "ツギワ、オーテマチデス。"},
    {"次は、栄町二丁目です。", "ツギワ、サカエマチニチョーメデス。"},
    {"次は、小学校前です。", "ツギワ、ショーガッコーマエデス。"},
    {"次は、市民会館です。", "ツギワ、シミンカイカンデス。"},
    {"次は、総合運動公園です。", "ツギワ、ソーゴーウンドーコーエンデス。"},
    {"次は、北高校前です。", "ツギワ、キタコーコーマエデス。"},
    {"次は、桜ヶ丘です。", "ツギワ、サクラガオカデス。"},
    {"次は、緑が丘団地です。", "ツギワ、ミドリガオカダンチデス。"},
    {"次は、八幡神社前です。", "ツギワ、ハチマンジンジャマエデス。"},
    {"次は、上原です。", "ツギワ、ウエハラデス。"},
    {"次は、下河原です。", "ツギワ、シモガワラデス。"},
    {"次は、宮ノ前です。", "ツギワ、ミヤノマエデス。"},
    {"次は、柳町です。", "ツギワ、ヤナギマチデス。"},
    {"次は、旭町一丁目です。", "ツギワ、アサヒマチイッチョーメデス。"},
    {"次は、東口です。", "ツギワ、ヒガシグチデス。"},
    {"次は、新町です。", "ツギワ、シンマチデス。"},
    {"次は、坂下です。", "ツギワ、サカシタデス。"},
    {"次は、天神です。", "ツギワ、テンジンデス。"},
    {"次は、駅前です。", "ツギワ、エキマエデス。"},
    {"次は、郵便局前です。", "ツギワ、ユービンキョクマエデス。"},
    {"次は、市立病院です。", "ツギワ、シリツビョーインデス。"},
    {"次は、公民館入口です。", "ツギワ、コーミンカンイリグチデス。"},
    {"次は、西小学校です。", "ツギワ、ニシショーガッコーデス。"},
    {"次は、第一中学校前です。", "ツギワ、ダイイチチューガッコーマエデス。"},
    {"次は、一丁目です。", "ツギワ、イッチョーメデス。"},
    {"次は、4丁目です。", "ツギワ、ヨンチョーメデス。"},
    {"次、止まります。", "ツギ、トマリマス。"},
    // next stop, names that only their own people read right
    {"次は、放出駅前です。", "ツギワ、ハナテンエキマエデス。"},
    {"次は、十三です。", "ツギワ、ジューソーデス。"},
    {"次は、御徒町です。", "ツギワ、オカチマチデス。"},
    {"次は、三宮です。", "ツギワ、サンノミヤデス。"},
    {"次は、上本町六丁目です。", "ツギワ、ウエホンマチロクチョーメデス。"},
    {"次は、京終です。", "ツギワ、キョーバテデス。"},
    {"次は、百舌鳥です。", "ツギワ、モズデス。"},
    {"次は、一身田です。", "ツギワ、イッシンデンデス。"},
    {"次は、四条河原町です。", "ツギワ、シジョーカワラマチデス。"},
    {"次は、雑色です。", "ツギワ、ゾーシキデス。"},
    {"このバスは、西新井大師行きです。", "コノバスワ、ニシアライダイシユキデス。"},
    // terminus
    {"次は、終点、駅前です。", "ツギワ、シューテン、エキマエデス。"},
    {"終点、中央バスターミナルです。", "シューテン、チューオーバスターミナルデス。"},
    {"終点です。お忘れ物のないようご注意ください。", "シューテンデス。オワスレモノノナイヨーゴチューイクダサイ。"},
    {"ご乗車ありがとうございました。", "ゴジョーシャアリガトーゴザイマシタ。"},
    {"本日もご利用いただき、ありがとうございます。", "ホンジツモゴリヨーイタダキ、アリガトーゴザイマス。"},
    // route and destination
    {"このバスは、市役所経由、駅前行きです。", "コノバスワ、シヤクショケイユ、エキマエユキデス。"},
    {"12系統、中央図書館行きです。", "ジューニケイトー、チューオートショカンユキデス。"},
    {"このバスは、3系統、総合運動公園行きです。", "コノバスワ、サンケイトー、ソーゴーウンドーコーエンユキデス。"},
    {"循環線、右回りです。", "ジュンカンセン、ミギマワリデス。"},
    {"快速、県庁前行きです。", "カイソク、ケンチョーマエユキデス。"},
    {"このバスは、大手町方面、北高校前行きです。", "コノバスワ、オーテマチホーメン、キタコーコーマエユキデス。"},
    {"1系統、桜ヶ丘行き、発車します。", "イッケイトー、サクラガオカユキ、ハッシャシマス。"},
    {"このバスは、6系統、上原行きです。", "コノバスワ、ロッケイトー、ウエハラユキデス。"},
    {"お待たせいたしました。8系統、市民会館行きです。", "オマタセイタシマシタ。ハッケイトー、シミンカイカンユキデス。"},
    // transfers
    {"JR線はお乗り換えです。", "ジェーアールセンワオノリカエデス。"},
    {"地下鉄線ご利用の方はお乗り換えください。", "チカテツセンゴリヨーノカタワオノリカエクダサイ。"},
    {"南北線、東西線はお乗り換えです。", "ナンボクセン、トーザイセンワオノリカエデス。"},
    {"空港行きのバスはお乗り換えです。", "クーコーユキノバスワオノリカエデス。"},
    {"新幹線ご利用の方は、次でお降りください。", "シンカンセンゴリヨーノカタワ、ツギデオオリクダサイ。"},
    {"4番のりばで、11系統にお乗り換えください。", "ヨンバンノリバデ、ジューイッケイトーニオノリカエクダサイ。"},
    // お降りの方は…, fares, on board
    {"お降りの方はお知らせください。", "オオリノカタワオシラセクダサイ。"},
    {"お降りの方は、降車ボタンでお知らせください。", "オオリノカタワ、コーシャボタンデオシラセクダサイ。"},
    {"お降りの際は、足元にご注意ください。", "オオリノサイワ、アシモトニゴチューイクダサイ。"},
    {"お降りの方は、バスが止まってから席をお立ちください。", "オオリノカタワ、バスガトマッテカラセキヲオタチクダサイ。"},
    {"お降りの際は、整理券と運賃を運賃箱にお入れください。", "オオリノサイワ、セイリケントウンチンヲウンチンバコニオイレクダサイ。"},
    {"両替は停車中にお願いします。", "リョーガエワテイシャチューニオネガイシマス。"},
    {"整理券をお取りください。", "セイリケンヲオトリクダサイ。"},
    {"発車します。ご注意ください。", "ハッシャシマス。ゴチューイクダサイ。"},
    {"車内では携帯電話をマナーモードに設定してください。", "シャナイデワケイタイデンワヲマナーモードニセッテイシテクダサイ。"},
    {"お年寄りや体の不自由な方に席をお譲りください。", "オトシヨリヤカラダノフジユーナカタニセキヲオユズリクダサイ。"},
    {"ICカードをタッチしてください。", "アイシーカードヲタッチシテクダサイ。"},
    // platforms and lines
    {"3番のりばから発車します。", "サンバンノリバカラハッシャシマス。"},
    {"駅前行きは、2番のりばです。", "エキマエユキワ、ニバンノリバデス。"},
    {"第2ターミナルへお越しの方は、次でお降りください。", "ダイニターミナルエオコシノカタワ、ツギデオオリクダサイ。"},
    {"10番線に到着します。", "ジューバンセンニトーチャクシマス。"},
    {"このバスは、20分おきに発車します。", "コノバスワ、ニジュップンオキニハッシャシマス。"},
};
// clang-format on

constexpr int kSentenceCount = int(std::size(kSentences));

// Sentences read exactly right when the table was written (with naist-jdic).
constexpr int kRightByMeCabAlone = 47;
constexpr int kRightWithoutDictionary = 74;
constexpr int kRightWithDictionary = 79;

// The stop names the stage read wrong without a dictionary, as an operator would enter them.
const char* const kStopNames = "# 停留所の読み\n"
                               "下河原,シモガワラ\n"
                               "放出,ハナテン\n"
                               "十三,ジューソー\n"
                               "一身田,いっしんでん\n"
                               "雑色,ゾーシキ\n";

int countRight(const std::function<QString(const QString&)>& read, bool show)
{
    return sentencetable::countRight(kSentences, read, show);
}

void figure(const std::string& what, int right)
{
    sentencetable::figure(("" + what).c_str(), right, kSentenceCount);
}

TEST(ReadingAccuracy, TheTableHoldsEnoughRealAnnouncements)
{
    EXPECT_GE(kSentenceCount, 60);
}

TEST(ReadingAccuracy, MeCabAloneForComparison)
{
    MecabReader mecab(MecabReader::debianDictionaryDirs());
    ASSERT_TRUE(mecab.load());
    const int right = countRight(
        [&](const QString& text) {
            QString kana;
            for (const Morpheme& m : mecab.parse(text))
                kana += m.pronunciation.isEmpty() ? m.surface : m.pronunciation;
            return kana;
        },
        false);
    figure("MeCab alone", right);
    EXPECT_GE(right, kRightByMeCabAlone);
}

TEST(ReadingAccuracy, WithoutADictionary)
{
    const ReadingStage stage;
    ASSERT_TRUE(stage.available());
    const int right = countRight([&](const QString& text) { return stage.read(text).kana; }, true);
    figure("reading stage, no dictionary", right);
    EXPECT_GE(right, kRightWithoutDictionary);
}

TEST(ReadingAccuracy, WithADictionaryOfTheStopNamesReadWrong)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(QDir(dir.path()).filePath(ReadingStage::dictionaryFileName()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kStopNames);
    f.close();
    const ReadingStage stage(dir.path());
    ASSERT_TRUE(stage.dictionaryProblems().isEmpty());
    const int right = countRight([&](const QString& text) { return stage.read(text).kana; }, true);
    figure("reading stage with the stop names' dictionary", right);
    EXPECT_GE(right, kRightWithDictionary);
}

// espeak-ng's phonemes of each line of texts; "(en)" marks where it fell back to English (for
// a kanji, the words "Chinese letter").
QString espeakPhonemes(const QStringList& texts)
{
    QTemporaryDir dir;
    QFile f(QDir(dir.path()).filePath(QStringLiteral("texts.txt")));
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(texts.join(u'\n').toUtf8());
    f.close();
    QProcess p;
    p.start(QStringLiteral("espeak-ng"),
        {QStringLiteral("-v"), QStringLiteral("ja"), QStringLiteral("-q"), QStringLiteral("-x"),
            QStringLiteral("-f"), f.fileName()});
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(ReadingAccuracy, EspeakNgSaysEveryReadingInJapanese)
{
    const ReadingStage stage;
    QStringList texts;
    QStringList readings;
    for (const Sentence& s : kSentences) {
        texts << QString::fromUtf8(s.text);
        readings << stage.read(texts.last()).kana;
    }
    const QString heard = espeakPhonemes(readings);
    ASSERT_FALSE(heard.isEmpty()) << "espeak-ng (scripts/install-deps.sh) did not run";
    EXPECT_FALSE(heard.contains(QStringLiteral("(en)"))) << heard.toStdString();
    // The texts as written are what the stage is for.
    EXPECT_TRUE(espeakPhonemes(texts).contains(QStringLiteral("(en)")));
}

} // namespace
