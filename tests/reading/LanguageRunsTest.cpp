// The cut of an announcement into Japanese and English runs, and the reading stage leaving the
// English alone.
#include "reading/LanguageRuns.h"
#include "reading/ReadingStage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using languageruns::Language;

// A run as the cases write it: "en:" or "ja:" and its text.
std::vector<std::string> shown(const QList<languageruns::Run>& runs)
{
    std::vector<std::string> out;
    for (const languageruns::Run& r : runs)
        out.push_back((r.language == Language::English ? "en:" : "ja:") + r.text.toStdString());
    return out;
}

TEST(LanguageRuns, SplitsJapaneseFromEnglishAndKeepsAbbreviationsJapanese)
{
    struct Case {
        const char* text;
        std::vector<std::string> runs;
    };
    const std::vector<Case> cases = {
        {"次は、市役所前です。The next stop is Shiyakusho-mae.",
            {"ja:次は、市役所前です。", "en:The next stop is Shiyakusho-mae."}},
        // Full-width letters are the same words; spaces between runs are left out.
        {"次は駅前です。　Ｔｈｅ ｎｅｘｔ ｓｔｏｐ ｉｓ Ｅｋｉｍａｅ．",
            {"ja:次は駅前です。", "en:The next stop is Ekimae."}},
        // Numbers and marks inside and around an English run go with it.
        {"３番のりば Bus stop No. 3", {"ja:3番のりば", "en:Bus stop No. 3"}},
        {"です。3 more stops", {"ja:です。", "en:3 more stops"}},
        {"市役所前（Shiyakusho-mae）", {"ja:市役所前", "en:(Shiyakusho-mae)"}},
        // English first, Japanese after, and several runs.
        {"Ekimae 駅前です Thank you", {"en:Ekimae", "ja:駅前です", "en:Thank you"}},
        // Spaces inside a run come out single.
        {"Please   press\tthe button", {"en:Please press the button"}},
        // Control and format characters are no part of what the English voice says.
        {"Next\x1c stop\x7fnow", {"en:Next stop now"}},
        // Abbreviations spelt in Japanese: all capitals, 1 to 4 letters, with nothing English by.
        {"ICカードをご利用ください", {"ja:ICカードをご利用ください"}},
        {"ＪＲ線はお乗り換えです", {"ja:JR線はお乗り換えです"}},
        {"ATM", {"ja:ATM"}},
        {"Ａのりば", {"ja:Aのりば"}},
        {"JR　バス", {"ja:JR バス"}},
        {"A 線と B 線", {"ja:A 線と B 線"}},
        // Five capitals or more, or capitals among English words, are English.
        {"EKIMAEです", {"en:EKIMAE", "ja:です"}},
        // A unit after a number is read with it.
        {"2.5km先", {"ja:2.5km先"}},
        {"Please use your IC card.", {"en:Please use your IC card."}},
        {"Transfer to JR lines. JR線", {"en:Transfer to JR lines.", "ja:JR線"}},
        // A romanised name alone is a word, said in English.
        {"次はEkimae", {"ja:次は", "en:Ekimae"}},
        {"Ōtemachi", {"en:Ōtemachi"}},
        // No English.
        {"次は、市役所前です。", {"ja:次は、市役所前です。"}},
        {"", {}},
        {"  ", {}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(shown(languageruns::split(text)), c.runs) << c.text;
        const bool english
            = std::any_of(c.runs.begin(), c.runs.end(), [](const std::string& r) { return r[0] == 'e'; });
        EXPECT_EQ(languageruns::hasEnglish(text), english) << c.text;
    }
}

TEST(LanguageRuns, MarkedAsTheReadingCommandShowsThem)
{
    using languageruns::Run;
    EXPECT_EQ(languageruns::marked({Run {Language::Japanese, QStringLiteral("ツギワ。")}}),
        QStringLiteral("ツギワ。"));
    EXPECT_EQ(languageruns::marked({Run {Language::Japanese, QStringLiteral("ツギワ。")},
                  Run {Language::English, QStringLiteral("Next.")},
                  Run {Language::Japanese, QStringLiteral("デス")}}),
        QStringLiteral("ツギワ。 [en] Next. [ja] デス"));
    EXPECT_EQ(languageruns::marked({}), QString());
}

TEST(ReadingStage, ReadsTheJapaneseRunsAndLeavesTheEnglishAlone)
{
    const ReadingStage stage;
    if (!stage.available()) GTEST_SKIP() << "MeCab or its dictionary is missing";
    struct Case {
        const char* text;
        const char* kana;
        std::vector<std::string> runs;
    };
    const std::vector<Case> cases = {
        {"次は、市役所前です。The next stop is Shiyakusho-mae.",
            "ツギワ、シヤクショマエデス。The next stop is Shiyakusho-mae.",
            {"ja:ツギワ、シヤクショマエデス。", "en:The next stop is Shiyakusho-mae."}},
        {"ICカードをお使いください。Please touch your IC card.",
            "アイシーカードヲオツカイクダサイ。Please touch your IC card.",
            {"ja:アイシーカードヲオツカイクダサイ。", "en:Please touch your IC card."}},
        {"3番のりば Bus stop No. 3", "サンバンノリバ Bus stop No. 3",
            {"ja:サンバンノリバ", "en:Bus stop No. 3"}},
        {"Ekimae 駅前", "Ekimae エキマエ", {"en:Ekimae", "ja:エキマエ"}},
        // Letters the split left with the Japanese (a unit after an English run's number) are
        // spelt there, not handed to the Japanese voice as Latin.
        {"Walk 2.5km先です", "Walk 2.5 ケーエムサキデス", {"en:Walk 2.5", "ja:ケーエムサキデス"}},
    };
    for (const Case& c : cases) {
        const ReadingStage::Result r = stage.read(QString::fromUtf8(c.text));
        EXPECT_EQ(r.kana.toStdString(), c.kana) << c.text;
        EXPECT_EQ(shown(r.runs), c.runs) << c.text;
        EXPECT_TRUE(r.complete) << c.text;
    }
    // Japanese alone: no runs, the kana as before.
    EXPECT_TRUE(stage.read(QStringLiteral("JR線")).runs.isEmpty());
}

} // namespace
