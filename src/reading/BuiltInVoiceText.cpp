#include "reading/BuiltInVoiceText.h"

namespace builtinvoice {

namespace {

// The Japanese names of the signs espeak-ng's Japanese voice would name in English.
QString signName(QChar c)
{
    switch (c.unicode()) {
    case u'%':
        return QStringLiteral("パーセント");
    case u'&':
        return QStringLiteral("アンド");
    case u'+':
        return QStringLiteral("プラス");
    case u'=':
        return QStringLiteral("イコール");
    case u'#':
        return QStringLiteral("シャープ");
    case u'@':
        return QStringLiteral("アット");
    default:
        return {};
    }
}

// The kana with the voicing mark (か → が), or the kana itself where it has no voiced form.
QChar voiced(QChar kana)
{
    const QString composed = (QString(kana) + QChar(0x3099)).normalized(QString::NormalizationForm_C);
    return composed.size() == 1 ? composed[0] : kana;
}

bool isKana(QChar c)
{
    return (c.unicode() >= 0x3041 && c.unicode() <= 0x3096)
        || (c.unicode() >= 0x30A1 && c.unicode() <= 0x30FA);
}

} // namespace

QString speakableText(const QString& text)
{
    const QString n = text.normalized(QString::NormalizationForm_KC);
    QString out;
    out.reserve(n.size());
    for (qsizetype i = 0; i < n.size(); ++i) {
        const QChar c = n[i];
        const QChar before = out.isEmpty() ? QChar() : out.back();
        switch (c.unicode()) {
        case u'・':
        case u'/':
        case u'\\':
            out += u'、';
            continue;
        case u'.':
            // A decimal point stays; any other full stop is a pause, not an abbreviation.
            out += before.isDigit() && i + 1 < n.size() && n[i + 1].isDigit() ? u'.' : u'。';
            continue;
        case u'~':
            out += u'〜';
            continue;
        case u'*':
            continue;
        case u'ゝ':
        case u'ヽ':
            if (isKana(before)) out += before;
            continue;
        case u'ゞ':
        case u'ヾ':
            if (isKana(before)) out += voiced(before);
            continue;
        case u'ヶ':
            out += u'ケ';
            continue;
        case u'ヵ':
            out += u'カ';
            continue;
        default:
            break;
        }
        if (const QString name = signName(c); !name.isEmpty()) {
            out += name;
        } else if (c.script() == QChar::Script_Han || (c.unicode() >= 0x3005 && c.unicode() <= 0x3007)
            || (c.unicode() >= 0x3021 && c.unicode() <= 0x303C)) {
            if (!before.isSpace()) out += u' ';
        } else {
            out += c;
        }
    }
    return out.trimmed();
}

} // namespace builtinvoice
