/*
 * Supplies pairs of a phrase as written and its reading in katakana. The readings follow the sound
 * and not the kana spelling: 十分 is ジューブン with a long mark, while お降り keeps both vowels as オオリ. The
 * list is built anew at each call, so a caller may change its copy.
 */
#include "reading/BusPhrases.h"

namespace busphrases {

QList<std::pair<QString, QString>> entries()
{
    // お降り is the beginning of the five entries above it, so a search that takes the first match
    // needs the longer ones first. 方 is listed inside whole phrases, which fixes it as カタ there
    // without touching the word elsewhere. The comma in the last entry is part of both the phrase
    // and its reading.
    return {
        {QStringLiteral("お降りの方"), QStringLiteral("オオリノカタ")},
        {QStringLiteral("お降りの際"), QStringLiteral("オオリノサイ")},
        {QStringLiteral("お降りのお客様"), QStringLiteral("オオリノオキャクサマ")},
        {QStringLiteral("お降りください"), QStringLiteral("オオリクダサイ")},
        {QStringLiteral("お降りになる"), QStringLiteral("オオリニナル")},
        {QStringLiteral("お降り"), QStringLiteral("オオリ")},
        {QStringLiteral("お乗りの方"), QStringLiteral("オノリノカタ")},
        {QStringLiteral("ご利用の方"), QStringLiteral("ゴリヨーノカタ")},
        {QStringLiteral("お急ぎの方"), QStringLiteral("オイソギノカタ")},
        {QStringLiteral("お立ちの方"), QStringLiteral("オタチノカタ")},
        {QStringLiteral("不自由な方"), QStringLiteral("フジユーナカタ")},
        {QStringLiteral("十分"), QStringLiteral("ジューブン")},
        {QStringLiteral("行き先"), QStringLiteral("ユキサキ")},
        {QStringLiteral("のりば"), QStringLiteral("ノリバ")},
        {QStringLiteral("ちょうめ"), QStringLiteral("チョーメ")},
        {QStringLiteral("乗り場"), QStringLiteral("ノリバ")},
        {QStringLiteral("乗場"), QStringLiteral("ノリバ")},
        {QStringLiteral("運賃箱"), QStringLiteral("ウンチンバコ")},
        {QStringLiteral("両替機"), QStringLiteral("リョーガエキ")},
        {QStringLiteral("降車口"), QStringLiteral("コーシャグチ")},
        {QStringLiteral("乗車口"), QStringLiteral("ジョーシャグチ")},
        {QStringLiteral("入口"), QStringLiteral("イリグチ")},
        {QStringLiteral("前扉"), QStringLiteral("マエトビラ")},
        {QStringLiteral("中扉"), QStringLiteral("ナカトビラ")},
        {QStringLiteral("後扉"), QStringLiteral("ウシロトビラ")},
        {QStringLiteral("次、止まります"), QStringLiteral("ツギ、トマリマス")},
    };
}

} // namespace busphrases
