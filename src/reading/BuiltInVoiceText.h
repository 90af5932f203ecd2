#pragma once
// The Japanese text rules of the built-in voice: a text as espeak-ng's Japanese voice says it
// right.

#include <QString>

namespace builtinvoice {

// text as espeak-ng's Japanese voice says it right: it names some marks in English ("・" as
// "Japanese letter", "/" as "slash", "%" as "percent") and each kanji as "Chinese letter".
// Full-width letters and digits become ASCII, the separating marks pauses, the signs their
// Japanese names, the kana repeat marks the kana they repeat; a kanji left over (one no
// reading reached) is left out rather than named.
QString speakableText(const QString& text);

} // namespace builtinvoice
