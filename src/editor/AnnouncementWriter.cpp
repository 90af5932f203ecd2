/*
 * Writes announcement rows as comma-separated Shift_JIS lines, and tells beforehand why a text
 * can't be written. fileBytes runs problemOf on each row and gives up the whole output at the
 * first bad one, so no partial file results.
 */
#include "editor/AnnouncementWriter.h"

#include "platform/Cp932.h"

namespace announcementwriter {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool needsQuotes(const QString& text)
{
    // A comma would end the field early, and a leading quote would look like an opening one. A
    // quote further inside needs none: 5"x stays bare.
    return text.contains(u',') || text.startsWith(u'"')
        || (!text.isEmpty() && (isBlank(text.front()) || isBlank(text.back())));
}

} // namespace

QString problemOf(const QString& text)
{
    if (text.contains(u'\r') || text.contains(u'\n')) return QStringLiteral("改行は書けません");
    const qsizetype bad = cp932::firstUnencodable(text);
    if (bad >= 0) {
        // A character outside the basic plane takes two QChars; both are needed to show it in the
        // message.
        const bool pair = text.at(bad).isHighSurrogate() && bad + 1 < text.size();
        return QStringLiteral("Shift_JIS にない文字「%1」があります").arg(text.mid(bad, pair ? 2 : 1));
    }
    // Quotes inside a quoted field are not escaped, so such a mix is refused. This covers every
    // text starting with a quote.
    if (needsQuotes(text) && text.contains(u'"'))
        return QStringLiteral("「,」や前後の空白と「\"」を一緒には書けません");
    return {};
}

std::optional<QByteArray> fileBytes(const QList<AnnouncementRow>& rows, int* badRow, QString* why)
{
    QByteArray out;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const AnnouncementRow& row = rows.at(i);
        const QString problem = problemOf(row.speechText);
        if (!problem.isEmpty()) {
            // The row index counts from 0; on success badRow and why are left untouched.
            if (badRow) *badRow = int(i);
            if (why) *why = problem;
            return std::nullopt;
        }
        const QByteArray text = cp932::encode(row.speechText).value_or(QByteArray());
        if (needsQuotes(row.speechText))
            out += '"' + text + '"';
        else
            out += text;
        // The text a,b with flags 1 and 2 becomes "a,b",1,2 and a line end.
        out += ',' + QByteArray::number(row.stepFlag) + ',' + QByteArray::number(row.chimeFlag) + "\r\n";
    }
    return out;
}

} // namespace announcementwriter
