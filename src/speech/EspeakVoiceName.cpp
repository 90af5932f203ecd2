/*
 * Checks a voice name in one pass over its characters, without asking the library. isUsable splits
 * the name at the first "+" and hands each side to its own checker, which tests length before
 * content. shown works separately and makes a name fit to print, usable or not.
 */
#include "speech/EspeakVoiceName.h"

namespace {

// Compares ranges because QChar::isLetter would also take kana and accented letters.
bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isNameChar(QChar c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c == u'-' || c == u'_';
}

bool isLanguage(QStringView part)
{
    if (part.isEmpty() || part.size() > espeakvoice::kMaxLanguageChars) return false;
    bool partStart = true;
    for (const QChar c : part) {
        if (c == u'/') {
            if (partStart) return false; // a leading "/" or an empty part
            partStart = true;
            continue;
        }
        // The first character of a part is held to the stricter test: "sit/ja" passes, "sit/-ja"
        // fails at the "-".
        if (partStart ? !(isAsciiLetter(c) || isAsciiDigit(c)) : !isNameChar(c)) return false;
        partStart = false;
    }
    return !partStart; // no trailing "/"
}

bool isVariant(QStringView part)
{
    if (part.isEmpty() || part.size() > espeakvoice::kMaxVariantChars) return false;
    if (isAsciiDigit(part.front())) {
        if (part.size() > 2) return false;
        for (const QChar c : part)
            if (!isAsciiDigit(c)) return false;
        return true;
    }
    if (!isAsciiLetter(part.front()) || part.back() == u' ') return false;
    QChar before;
    for (const QChar c : part) {
        // A space passes only after a non-space, so "Mr serious" passes and two spaces in a row
        // fail.
        if (c == u' ' ? before == u' ' : !isNameChar(c)) return false;
        before = c;
    }
    return true;
}

} // namespace

namespace espeakvoice {

bool isUsable(const QString& name)
{
    const qsizetype plus = name.indexOf(u'+');
    if (plus < 0) return isLanguage(name);
    // "ja+" fails on its empty variant, and "ja+f3+f4" because a second "+" is no name character.
    return isLanguage(QStringView(name).left(plus)) && isVariant(QStringView(name).mid(plus + 1));
}

QString shown(const QString& name)
{
    constexpr qsizetype kShownChars = 40;
    QString out = name.left(kShownChars);
    for (QChar& c : out)
        if (c.category() == QChar::Other_Control || c.isSurrogate()) c = u'?';
    if (name.size() > kShownChars) out += QStringLiteral("…");
    return out;
}

} // namespace espeakvoice
