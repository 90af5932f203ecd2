#pragma once
// Character classes and conversions of the reading stage: kana, the kana-only test, hiragana to
// katakana, ASCII letters as their spoken names.

#include <QString>
#include <QStringView>

namespace kanatext {

bool isHiragana(char16_t c);
bool isKatakana(char16_t c); // including ー and ・
// Spaces and the punctuation of Japanese and ASCII text: nothing an engine spells out.
bool isPause(char16_t c);
// Kana, the prolonged sound mark, punctuation and spaces only (an empty text too).
bool isAllKana(QStringView text);
// A reading as a dictionary may give it: kana and ー only, at least one.
bool isReading(QStringView text);
QString toKatakana(QStringView text);
// The other way, for MeCab, whose dictionary writes native words in hiragana: ァ..ヶ and ヽヾ as
// their hiragana, ー and the katakana without one (ヷ..ヺ) as they are. Keeps the length.
QString toHiragana(QStringView text);
// The vowel a katakana ends on ('a', 'i', 'u', 'e', 'o'; small ャュョァィゥェォ too), 0 for
// ン, ッ, ー and anything else.
char vowelOf(char16_t katakana);
bool isAsciiLetter(char16_t c);
// The letter's name as Japanese speakers say it: A エー, J ジェー, W ダブリュー.
QString letterName(char16_t c);

} // namespace kanatext
