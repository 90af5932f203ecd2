/*
 * Turns engine and voice names into words for the operator and decides which voices to list. The
 * short list is built from the engine's default voice, and both the test for a short list and the
 * listing itself go through it, so a change there alters both.
 */
#include "sound/VoiceList.h"

#include "speech/EspeakEngine.h"

#include <QRegularExpression>

namespace {

// The plain Japanese voice and the variants most like a person speaking; the others (robots,
// whispers, named characters) stay behind 「すべての声を表示」.
QStringList shortList()
{
    const QString base = QString::fromLatin1(EspeakEngine::kDefaultVoice);
    QStringList names {base};
    for (const char* variant : {"m1", "m2", "m3", "f1", "f2", "f3"})
        names << base + u'+' + QLatin1String(variant);
    return names;
}

} // namespace

namespace voicelist {

QString engineLabel(const QString& engine)
{
    if (engine == QString::fromUtf16(EspeakEngine::kName)) return QStringLiteral("内蔵の声 (eSpeak NG)");
    static const struct {
        const char* name;
        const char16_t* label;
    } known[] = {
        {"speechd", u"システムの音声 (speech-dispatcher)"},
        {"flite", u"Flite の音声 (英語)"},
        {"sapi", u"Windows の音声 (SAPI)"},
        {"winrt", u"Windows の音声 (WinRT)"},
        {"darwin", u"macOS の音声"},
        {"macos", u"macOS の音声"},
        {"ios", u"iOS の音声"},
        {"android", u"Android の音声"},
    };
    // The comparison is exact and respects case; a name that matches no entry falls through to the
    // general label with the name in it.
    for (const auto& k : known)
        if (engine == QLatin1String(k.name)) return QString::fromUtf16(k.label);
    return QStringLiteral("システムの音声 (%1)").arg(engine);
}

QString voiceLabel(const QString& voice)
{
    const QString base = QString::fromLatin1(EspeakEngine::kDefaultVoice);
    if (voice == base) return QStringLiteral("標準 (%1)").arg(voice);
    static const QRegularExpression variant(QStringLiteral("^[a-z]+\\+([mf])([0-9]+)$"));
    const QRegularExpressionMatch m = variant.match(voice);
    // Both tests are needed: ja+m2 becomes 男性 2, while en+m2 fits the pattern but has another base
    // and keeps its own name.
    if (voice.startsWith(base + u'+') && m.hasMatch()) {
        const QString kind = m.captured(1) == u'm' ? QStringLiteral("男性") : QStringLiteral("女性");
        return QStringLiteral("%1 %2 (%3)").arg(kind, m.captured(2), voice);
    }
    return voice;
}

bool hasShortList(const QStringList& voices)
{
    qsizetype inShort = 0;
    for (const QString& name : shortList())
        inShort += voices.contains(name) ? 1 : 0;
    // A lone match is no list to choose from, and when all voices are short-list ones, as with 7
    // of 7, there would be nothing left to hide.
    return inShort > 1 && inShort < voices.size();
}

QStringList listed(const QStringList& voices, bool all, const QString& keep)
{
    const bool whole = all || !hasShortList(voices);
    QStringList out;
    for (const QString& name : shortList())
        if (voices.contains(name)) out << name;
    // The short-list voices already stand first, so they are skipped here; without whole, only
    // keep gets through, as ja+f5 would.
    for (const QString& name : voices)
        if (!out.contains(name) && (whole || name == keep)) out << name;
    // A stored voice the engine lacks goes last, so the dialog can still select it.
    if (!keep.isEmpty() && !out.contains(keep)) out << keep;
    return out;
}

} // namespace voicelist
