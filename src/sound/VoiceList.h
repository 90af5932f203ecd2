#pragma once
// What the voice dialog shows of an engine's names: the engines in Japanese words, and of the
// built-in voice's hundred-odd variants a short list of plain voices, the rest on request. The
// names stored in the voice settings file stay the engines' own ("内蔵 (espeak-ng)", "speechd",
// "ja+f3"); only the words shown beside them are ours.

#include <QString>
#include <QStringList>

namespace voicelist {

// The engine's name as the operator reads it: 「内蔵の声 (eSpeak NG)」,
// 「システムの音声 (speech-dispatcher)」; an engine we do not know is 「システムの音声 (name)」.
QString engineLabel(const QString& engine);

// A voice's name as the operator reads it: 「標準 (ja)」, 「男性 2 (ja+m2)」, 「女性 3 (ja+f3)」;
// any other voice by its own name.
QString voiceLabel(const QString& voice);

// Whether voices (an engine's whole list) has a shorter list to show first: true where they are
// espeak-ng's voice with its variants.
bool hasShortList(const QStringList& voices);

// The voices to list: the short list (the plain voice, three male and three female variants)
// where there is one, then with all the others in the engine's order. keep (the voice stored
// or chosen) is listed even when it is outside the short list or not among the engine's
// voices; empty keeps nothing.
QStringList listed(const QStringList& voices, bool all, const QString& keep);

} // namespace voicelist
