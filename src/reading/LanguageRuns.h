#pragma once
// An announcement's text cut into runs said in Japanese and runs said in English. A stretch of
// Latin-script words (with the spaces, digits and ASCII marks among them: "No. 3") is English
// when it has a word other than an all-capital one of 1 to 4 letters; a stretch of such words
// alone (「ICカード」「JR線」「Ａ」) is an abbreviation spelt in Japanese, and stays in the
// Japanese run around it. Full-width letters count as their ASCII forms.
//
// Pure logic: the reading stage reads the Japanese runs and leaves the English ones as they are,
// and the built-in voice says those with its English voice.

#include <QList>
#include <QString>

namespace languageruns {

enum class Language { Japanese, English };

struct Run {
    Language language = Language::Japanese;
    // Japanese: the text as given (normalised to NFKC), spaces at its ends left out. English: the
    // same, each run of spaces as one space.
    QString text;
    bool operator==(const Run&) const = default;
};

// The runs of text in order; an empty or blank text gives none, text without English one
// Japanese run.
QList<Run> split(const QString& text);
// True when split(text) has an English run (cheap: stops at the first).
bool hasEnglish(const QString& text);
// The runs as a line of `faredata reading` shows them: Japanese as it is, an English run after
// "[en] ", a Japanese run after an English one after "[ja] ".
QString marked(const QList<Run>& runs);

} // namespace languageruns
