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
bool isAsciiLetter(char16_t c);
// The letter's name as Japanese speakers say it: A エー, J ジェー, W ダブリュー.
QString letterName(char16_t c);

} // namespace kanatext
