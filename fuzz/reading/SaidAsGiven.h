#pragma once
// What the reading stage hands a kana-only voice, checked the same way by both reading targets:
// kana alone, or, for a text with English in it, runs whose Japanese is kana and whose English is
// Latin script with the spaces, digits, marks and punctuation among it (no control character).

#include "reading/LanguageRuns.h"
#include "reading/ReadingStage.h"

#include <QString>
#include <cstdio>
#include <cstdlib>

inline bool isEnglishRunText(const QString& text)
{
    if (text.trimmed().isEmpty()) return false;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f) continue;
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) return false;
        // Latin letters, and marks and punctuation of no script of their own (’, “, –); never a
        // letter of another script, which the English voice cannot say.
        if (c.script() == QChar::Script_Latin) continue;
        if ((c.script() == QChar::Script_Common || c.script() == QChar::Script_Inherited) && !c.isLetter())
            continue;
        return false;
    }
    return true;
}

inline void abortUnlessSaidAsGiven(const ReadingStage::Result& r)
{
    bool good = true;
    if (r.runs.isEmpty()) {
        good = ReadingStage::isAllKana(r.kana);
    } else {
        for (const languageruns::Run& run : r.runs) {
            good = good
                && (run.language == languageruns::Language::Japanese ? ReadingStage::isAllKana(run.text)
                                                                     : isEnglishRunText(run.text));
        }
    }
    if (!good) {
        fprintf(stderr, "GIVEN[%s]\n", r.kana.toUtf8().constData());
        std::abort();
    }
    if (r.complete != r.problems.isEmpty()) std::abort();
}
