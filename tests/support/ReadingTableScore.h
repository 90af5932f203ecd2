#pragma once
// The share of the table's lines (ReadingTable.h) that a way of reading says right, kana and
// mixed lines apart, each split into lines written plainly and lines written with the rules in
// view. A way of reading gives each line as runs for the two voices: a line is right when it
// gives the table's runs in their order and number, each Japanese run sounding as the expected
// kana (soundsAlike) and each English run the expected text (spaces aside). Runs with nothing
// to say (pauses alone) are left out first: a listener does not hear them.
//
// The score program (bench/reading/ReadingTableScore.cpp) and the floor test of the reading
// stage (tests/reading/ReadingTableFloorTest.cpp) score through this one piece.

#include "reading/ReadingStage.h"
#include "tests/support/ReadingTable.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace readingtable {

// The runs of a reading stage's result as the voices get them: its runs when the text has
// English, its kana as one Japanese run otherwise.
inline QList<Run> runsOf(const ReadingStage::Result& r)
{
    if (r.runs.isEmpty()) return {Run {Run::Voice::Japanese, r.kana}};
    QList<Run> out;
    for (const languageruns::Run& run : r.runs)
        out << Run {
            run.language == languageruns::Language::English ? Run::Voice::English : Run::Voice::Japanese,
            run.text};
    return out;
}

// The runs a listener hears something of.
inline QList<Run> heard(const QList<Run>& runs)
{
    QList<Run> out;
    for (const Run& run : runs) {
        const bool silent = run.voice == Run::Voice::Japanese ? soundOf(run.text).isEmpty()
                                                              : run.text.simplified().isEmpty();
        if (!silent) out << run;
    }
    return out;
}

inline bool saidRight(const Row& row, const QList<Run>& said)
{
    const QList<Run> got = heard(said);
    const QList<Run> want = heard(row.expected);
    if (got.size() != want.size()) return false;
    for (qsizetype i = 0; i < got.size(); ++i) {
        if (got[i].voice != want[i].voice) return false;
        const bool same = got[i].voice == Run::Voice::Japanese
            ? soundsAlike(got[i].text, want[i].text)
            : got[i].text.simplified() == want[i].text.simplified();
        if (!same) return false;
    }
    return true;
}

// Runs as the score program prints them, in the table's own form: "ja:… | en:…".
inline QString describe(const QList<Run>& runs)
{
    QStringList parts;
    for (const Run& r : runs)
        parts << (r.voice == Run::Voice::English ? QStringLiteral("en:") : QStringLiteral("ja:")) + r.text;
    return parts.join(QStringLiteral(" | "));
}

struct Tally {
    int right = 0;
    int rows = 0;
    int plainRight = 0;
    int plain = 0;
    int rulesRight() const { return right - plainRight; }
    int rules() const { return rows - plain; }
    // The share right, 0 to 1 (0 for no rows).
    double share() const { return rows == 0 ? 0.0 : double(right) / rows; }
};

struct Miss {
    Row row;
    QList<Run> said;
};

struct Score {
    Tally kana;
    Tally mixed;
    QList<Miss> misses; // in the table's order
};

// Scores one way of reading, said(row) giving the runs it hands the voices for a row.
inline Score score(const QList<Row>& rows, const std::function<QList<Run>(const Row&)>& said)
{
    Score s;
    for (const Row& row : rows) {
        const QList<Run> runs = said(row);
        const bool right = saidRight(row, runs);
        Tally& t = row.mixed ? s.mixed : s.kana;
        ++t.rows;
        t.right += right ? 1 : 0;
        if (!row.withRulesInView) {
            ++t.plain;
            t.plainRight += right ? 1 : 0;
        }
        if (!right) s.misses << Miss {row, runs};
    }
    return s;
}

// The reading stage on every text, as the built-in voice is handed it.
inline Score scoreStage(const ReadingStage& stage, const QList<Row>& rows)
{
    return score(rows, [&](const Row& row) { return runsOf(stage.read(row.text)); });
}

} // namespace readingtable
