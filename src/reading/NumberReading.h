#pragma once
// Numbers as they are said, with the counters of bus announcements and their sound changes:
// 3番のりば サンバンノリバ, 一丁目 イッチョーメ, 第2 ダイニ, 12系統 ジューニケイトー, 6分 ロップン.
// Arabic digits are always a number; kanji numerals only before a counter or after 第, since
// elsewhere they are part of a name (一宮, 八幡, 千葉).

#include <QString>
#include <QStringView>
#include <optional>

namespace numberreading {

struct Match {
    qsizetype length = 0; // characters of the text taken
    QString kana;
};

// The number (with 第 before it and its counter after it) that starts at pos, if any. The text
// is normalised: digits are ASCII. When there is none and noneBefore is given, it is set to the
// first position after pos where one may start: within a run of kanji numerals that is no
// number, none of the run's later positions starts one either, so a scan need not parse the run
// again at each of them.
std::optional<Match> matchAt(QStringView text, qsizetype pos, qsizetype* noneBefore = nullptr);

// The number alone, 0 to 9999 9999 9999 9999: ゼロ, ジューニ, サンビャクロクジューゴ, イチマン.
QString say(qint64 value);

} // namespace numberreading
