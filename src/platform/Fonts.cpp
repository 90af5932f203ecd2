/*
 * Fills Qt's application-wide font substitution table from a fixed list of name pairs, so a font
 * requested by its Windows name can resolve to an IPA face.
 */
#include "platform/Fonts.h"

#include <QFont>
#include <QStringList>

void registerFontSubstitutes()
{
    struct Pair {
        QString windowsName;
        QString ipaName;
    };
    // The full-width and ASCII spellings are separate keys in the table, so each needs its own
    // row.
    const Pair pairs[] = {
        {fonts::msGothic(), QStringLiteral("IPAGothic")},
        {QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic")},
        {fonts::msMincho(), QStringLiteral("IPAMincho")},
        {QStringLiteral("MS Mincho"), QStringLiteral("IPAMincho")},
        {fonts::msPGothic(), QStringLiteral("IPAPGothic")},
        {QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic")},
    };
    for (const Pair& p : pairs) {
        // insertSubstitution appends (in lower case); skip a pair already there so repeated calls
        // stay clean.
        if (!QFont::substitutes(p.windowsName).contains(p.ipaName, Qt::CaseInsensitive))
            QFont::insertSubstitution(p.windowsName, p.ipaName);
    }
}
