#pragma once
// A text written in kana turned into what a kana-only voice should say: the kana as written,
// with only what MeCab is sure of changed — the particles は and へ said ワ and エ, and the
// long vowels of the words it knows (こう コー, ちゅう チュー, おお オー). A space between words
// stays one space (the voice's short break between words), the text's punctuation stays.
//
// MeCab cuts hiragana text oddly where it does not know a word (なかはま as なか|は|ま), so the
// rest of its reading is not taken: a respelling (ヂ/ジ), a different reading, or a particle
// that does not end a word leaves the text's own kana. A katakana text is handed to MeCab in
// hiragana, so that its native words are found.

#include <QString>
#include <QStringView>

class MecabReader;

namespace kanareading {

// text: kana, punctuation and spaces only (kanatext::isAllKana), already NFKC-normalised (no
// half-width kana). mecab may be null or not loadable: then the kana are only made katakana.
// Each run of spaces is one space, at the ends too (the text may be a piece of a longer one).
QString read(QStringView text, MecabReader* mecab);

} // namespace kanareading
