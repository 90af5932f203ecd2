/*
 * Builds the Japanese warning sentences for the notices of an import. noticeTexts takes the
 * notices in their order and gives one text for each, and noticeText picks the sentence by the
 * notice's kind and fills in its values through two small helpers.
 */
#include "ImportNotices.h"

namespace {

QString zone(const QString& z)
{
    // An unnamed zone appears as a dash, so the sentence has no gap where the name belongs.
    return z.isEmpty() ? QStringLiteral("-") : z;
}

// The cells named, and how many more there are.
QString cellList(const QStringList& cells, int more)
{
    QString text = cells.join(QStringLiteral("、"));
    // With cells A and B and more = 3 the result is "A、B、ほか 3 か所"; with more = 0 it is just "A、B".
    if (more > 0) text += QStringLiteral("、ほか %1 か所").arg(more);
    return text;
}

} // namespace

QString noticeText(const gtfs::ImportNotice& notice, bool ambiguousHigh)
{
    using Kind = gtfs::ImportNotice::Kind;
    switch (notice.kind) {
    case Kind::AmbiguousFare:
        // One arg call fills all eight places in a single pass, so a percent sign and digit inside
        // a zone or cell name is not taken for a placeholder. ambiguousHigh swaps %4 and %7: when
        // true, the price written is called the higher one and the alternative the lower one.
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
        QStringList cells;
        // cellTickets runs parallel to cells; a cell without an entry there is shown with ticket 0
        // instead of reading past the end.
        for (qsizetype i = 0; i < notice.cells.size(); ++i)
            cells.append(
                QStringLiteral("%1（整理券 %2）")
                    .arg(notice.cells[i])
                    .arg(i < qsizetype(notice.cellTickets.size()) ? notice.cellTickets[std::size_t(i)] : 0));
        return QStringLiteral("フィードに運賃のない区間は 0 を書きます（その運賃窓は消えたままです）: %1")
            .arg(cellList(cells, notice.moreCells));
    }
    }
    return {};
}

QStringList noticeTexts(const gtfs::Import& im, bool ambiguousHigh)
{
    QStringList texts;
    for (const gtfs::ImportNotice& n : im.notices)
        texts.append(noticeText(n, ambiguousHigh));
    return texts;
}
