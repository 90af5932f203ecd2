#pragma once
// Which voice names may be handed to libespeak-ng. The library copies a name into fixed buffers
// of its own (1.51: the variant after "+" into 40 bytes behind a "!v/" prefix, the whole name
// into 60, the voice into 40) and a longer one overruns them and ends the process; it also
// opens the voice as a path below its data folder. So a name reaches it only when it has the
// form of espeak-ng's own voice names, short enough for every one of those buffers:
//   language ["+" variant]
// language: parts of ASCII letters, digits, "-" and "_", each starting with a letter or digit,
// joined by "/" ("ja", "sit/ja", "roa/pt-BR"); variant: a number of one or two digits, or a
// name of ASCII letters, digits, "-", "_" and single inner spaces starting with a letter
// ("f3", "klatt", "Mr serious").

#include <QString>

namespace espeakvoice {

// The longest language and variant parts accepted (espeak-ng's own are at most 21 and 12).
inline constexpr qsizetype kMaxLanguageChars = 24;
inline constexpr qsizetype kMaxVariantChars = 24;

// True when name has that form and those lengths.
bool isUsable(const QString& name);

// name for a message: at most a few dozen characters, control characters shown as "?".
QString shown(const QString& name);

} // namespace espeakvoice
