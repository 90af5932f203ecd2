/*
 * Puts what an import and its readers report into Japanese for the operator. Import notices arrive
 * as structured values and are worded by their kind, while the feed reader's and libzip's errors
 * arrive as English text and have to be recognised by matching it. A reader's message is first
 * parted from its file and line, then run through a table of patterns whose captured ids and
 * numbers are carried into the Japanese. Text without an entry is passed on unchanged, so a
 * message reworded at its source shows up in English instead of being lost.
 */
#include "importer/ImportNotices.h"

#include <QRegularExpression>
#include <utility>

namespace {

QString zone(const QString& z)
{
    // The dash fills the place of a missing zone id, so that the sentence around it has no hole.
    return z.isEmpty() ? QStringLiteral("-") : z;
}

// The cells named, and how many more there are.
QString cellList(const QStringList& cells, int more)
{
    QString text = cells.join(QStringLiteral("、"));
    // With cells A and B named and more = 3 the text is "A、B、ほか 3 か所"; with more = 0 the names
    // stand alone.
    if (more > 0) text += QStringLiteral("、ほか %1 か所").arg(more);
    return text;
}

} // namespace

// ambiguousHigh has to be the choice the import was made with. It selects only the words for
// higher and lower, while the amounts come from the notice, so another value would make the
// sentence contradict its own figures.
QString noticeText(const gtfs::ImportNotice& notice, bool ambiguousHigh)
{
    using Kind = gtfs::ImportNotice::Kind;
    // There is no default, so a compiler that warns of unhandled enumerators points here when a
    // kind is added.
    switch (notice.kind) {
    case Kind::AmbiguousFare:
        // One arg call with all eight strings fills the places in a single pass, so a zone id that
        // happens to contain "%1" is shown as it is and does not take up the next value. %4 and %7
        // are opposites: with ambiguousHigh set, the higher price is named as written and the
        // lower as the alternative.
        return QStringLiteral(
            "区域 %1 から区域 %2 の運賃がフィードに %3 とあります（同じ区域を二度通る循環系統？）。"
            "%4の %5 円を %6 に書きます（%7を選ぶと %8 円）。")
            .arg(zone(notice.fromZone), zone(notice.toZone), notice.prices.join(QStringLiteral("、")),
                ambiguousHigh ? QStringLiteral("高い方") : QStringLiteral("安い方"), notice.written,
                cellList(notice.cells, notice.moreCells),
                ambiguousHigh ? QStringLiteral("安い方") : QStringLiteral("高い方"), notice.other);
    case Kind::FlatFareZoneTickets:
        return QStringLiteral("運賃はどこも %1 円ですが、区域ごとに整理券番号が %2 まで出ます。"
                              "整理券の発行を「始発で一度だけ」にすると、整理券は始発の一つだけになります。")
            .arg(notice.fare)
            .arg(notice.tickets);
    case Kind::EmptyCells: {
        // Each cell is paired with the ticket number at the same index. If cellTickets is shorter
        // than cells, the rest show 0: two cells with the one ticket 4 give 4 and then 0, and the
        // index stays in range.
        QStringList cells;
        for (qsizetype i = 0; i < notice.cells.size(); ++i)
            cells.append(
                QStringLiteral("%1（整理券 %2）")
                    .arg(notice.cells[i])
                    .arg(i < qsizetype(notice.cellTickets.size()) ? notice.cellTickets[std::size_t(i)] : 0));
        return QStringLiteral("フィードに運賃のない区間は 0 を書きます（その運賃窓は消えたままです）: %1")
            .arg(cellList(cells, notice.moreCells));
    }
    }
    // Reached only when kind holds a value that none of the cases covers.
    return {};
}

// The texts keep the order of im.notices, one for each, so an index in one list serves for the
// other.
QStringList noticeTexts(const gtfs::Import& im, bool ambiguousHigh)
{
    QStringList texts;
    for (const gtfs::ImportNotice& n : im.notices)
        texts.append(noticeText(n, ambiguousHigh));
    return texts;
}

namespace {

// The reader's messages (tools/faredata/Gtfs.cpp) as patterns, with their Japanese; \1, \2 …
// are the parts taken over (ids, names, numbers).
const std::pair<const char16_t*, const char16_t*> kFeedMessages[] = {
    {u"no header line", u"見出しの行がありません"},
    {u"no column \"(.*)\"", u"列「\\1」がありません"},
    {u"the line is longer than (\\d+) bytes; no line of a feed is that long",
        u"行が \\1 バイトを超えています（フィードの行としては長すぎます）"},
    {u"quoted field is not closed", u"引用符で始まる欄が閉じていません"},
    {u"characters after a closing quote", u"閉じる引用符の後に文字があります"},
    {u"missing from the feed in (.*)", u"\\1 のフィードにありません"},
    {u"missing from the feed", u"フィードにありません"},
    {u"not a regular file \\(a pipe, a device or a folder\\)",
        u"通常のファイルではありません（パイプ、デバイスまたはフォルダー）"},
    {u"(\\d+) name\\(s\\) with line breaks, tabs or other control characters are taken with a space for "
     u"each line break or tab and without the others",
        u"改行やタブなどの制御文字を含む名前が \\1 "
        u"件あります。改行とタブは空白に置き換え、ほかの制御文字は除いて取り込みます"},
    {u"empty (stop_id|route_id|trip_id)", u"\\1 が空です"},
    {u"(stop_id|route_id|trip_id|fare_id) \"(.*)\" appears twice", u"\\1「\\2」が二度出てきます"},
    {u"(stop_id|route_id|trip_id|fare_id) \"(.*)\" is not in (\\S+)", u"\\1「\\2」が \\3 にありません"},
    {u"stop_sequence is not a whole number", u"stop_sequence が整数ではありません"},
    {u"trip \"(.*)\" has more than (\\d+) stops", u"便「\\1」の停留所が \\2 を超えています"},
    {u"trip \"(.*)\" has stop_sequence (.*) twice", u"便「\\1」に stop_sequence \\2 が二度あります"},
    {u"a reading longer than (\\d+) characters is not used \\(the name is read as it is written\\)",
        u"\\1 文字を超える読みは使いません（名前を書かれたとおりに読みます）"},
    {u"price \"(.*)\" is not a number", u"運賃「\\1」が数ではありません"},
    {u"pattern (.*) has (\\d+) stops; a fare file holds at most (\\d+)",
        u"パターン \\1 の停留所は \\2 あります。運賃ファイルに入るのは \\3 までです"},
    {u"pattern (.*) has only (\\d+) stop; a route needs two or more",
        u"パターン \\1 の停留所は \\2 つだけです。系統には二つ以上要ります"},
    {u"the name \"(.*)\" of stop (.*) has a character without a CP932 form \\(U\\+(.*)\\)",
        u"停留所 \\2 の名前「\\1」に Shift_JIS（CP932）で表せない文字（U+\\3）があります"},
    {u"stop (.*) has no name \\(stop_name is empty\\)",
        u"停留所 \\1 に名前がありません（stop_name が空です）"},
    {u"the name of stop (.*) is longer than (\\d+) characters",
        u"停留所 \\1 の名前が \\2 文字を超えています"},
    {u"the name of stop (.*) has a double quote, which an announcement line cannot hold",
        u"停留所 \\1 の名前に二重引用符（\"）があります。放送の行には入れられません"},
    {u"the name of route (.*) is longer than (\\d+) characters", u"路線 \\1 の名前が \\2 文字を超えています"},
    {u"the headsign of pattern (.*) is longer than (\\d+) characters",
        u"パターン \\1 の行き先が \\2 文字を超えています"},
    {u"pattern (.*) issues more than (\\d+) ticket numbers", u"パターン \\1 の整理券番号が \\2 を超えます"},
    {u"price (.*) does not fit a fare window \\(whole numbers 0 to 32767\\)",
        u"運賃 \\1 は運賃表示に入りません（0 から 32767 までの整数）"},
    {u"the route name or headsign \"(.*)\" has a double quote, which an announcement line cannot hold",
        u"路線名または行き先「\\1」に二重引用符（\"）があります。放送の行には入れられません"},
    {u"the route name or headsign \"(.*)\" has a character without a CP932 form",
        u"路線名または行き先「\\1」に Shift_JIS（CP932）で表せない文字があります"},
};

QString japaneseMessage(const QString& message)
{
    // The first entry that matches wins, so a narrow pattern has to stand before a broader one
    // that would match the same message.
    for (const auto& [english, japanese] : kFeedMessages) {
        // The anchors make an entry cover the whole message. Without them "missing from the feed"
        // could match inside a longer message and the rest of it would be dropped.
        const QRegularExpression pattern(
            QStringLiteral("^") + QString::fromUtf16(english) + QStringLiteral("$"));
        const QRegularExpressionMatch m = pattern.match(message);
        if (!m.hasMatch()) continue;
        QString out = QString::fromUtf16(japanese);
        // Places are filled from the last group down, so that replacing \1 could not eat the front
        // of a \10. An entry without groups has a last index of 0 and skips the loop.
        for (int i = m.lastCapturedIndex(); i >= 1; --i)
            out.replace(QStringLiteral("\\%1").arg(i), m.captured(i));
        return out;
    }
    return message;
}

} // namespace

QString japaneseFeedText(const QString& text)
{
    // "file: line N: message", "file: message" or a message alone.
    static const QRegularExpression form(QStringLiteral("^([^:]+\\.txt)(?:: line (\\d+))?: (.*)$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = form.match(text);
    // Without a leading .txt name the whole text is taken as the message. A name with a colon in
    // it, such as a path with a drive letter, ends up here too.
    if (!m.hasMatch()) return japaneseMessage(text);
    // The line part is optional in the pattern; when it is absent its group is empty and the file
    // name stands alone.
    const QString where = m.captured(2).isEmpty()
        ? m.captured(1)
        : QStringLiteral("%1 の %2 行目").arg(m.captured(1), m.captured(2));
    return QStringLiteral("%1: %2").arg(where, japaneseMessage(m.captured(3)));
}

// Entries are compared with the start of the text and without regard to case, so a system reason
// after the colon does not hinder the match. That reason is not carried over into the Japanese.
QString japaneseZipText(const QString& text)
{
    // libzip's texts (zip_error_strerror), some followed by ": " and the system's reason.
    const std::pair<const char*, const char16_t*> known[] = {
        {"Not a zip archive", u"ZIP 形式のファイルではありません"},
        {"Zip archive inconsistent", u"ZIP ファイルが壊れています"},
        {"Premature end of file", u"ZIP ファイルが途中で切れています"},
        {"CRC error", u"ZIP ファイルの中身が壊れています（CRC エラー）"},
        {"Compression method not supported", u"対応していない圧縮方式です"},
        {"Encryption method not supported", u"暗号化された ZIP ファイルには対応していません"},
        {"No password provided", u"暗号化された ZIP ファイルには対応していません"},
        {"Wrong password provided", u"暗号化された ZIP ファイルには対応していません"},
        {"No such file", u"ファイルがありません"},
        {"Read error", u"読み込みに失敗しました"},
        {"Seek error", u"読み込みに失敗しました"},
        {"Can't open file", u"ファイルを開けません"},
        {"Malloc failure", u"メモリーが足りません"},
        {"Zlib error", u"圧縮されたデータが壊れています"},
        {"Not allowed in torrentzip", u"ZIP ファイルが壊れています"},
        {"Operation cancelled", u"中止しました"},
    };
    for (const auto& [english, japanese] : known)
        if (text.startsWith(QLatin1String(english), Qt::CaseInsensitive)) return QString::fromUtf16(japanese);
    // An unknown text is kept, since it still says something about the cause; only an empty one
    // gets the general sentence.
    return text.isEmpty() ? QStringLiteral("ZIP ファイルとして読めません") : text;
}
