#pragma once
// The operator's reading dictionary: one 表記,よみ pair a line in a UTF-8 text file of the
// announcement folder, # starting a comment. A bad line is skipped and reported with its line
// number. Looked up by the longest entry that starts at a position of the text.
//
// The entries are kept as an Aho–Corasick automaton over their written forms reversed: one pass
// over a text read backwards gives, for every position at once, the longest entry that starts
// there, in time linear in the text whatever the number and length of the entries.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <utility>
#include <vector>

class ReadingDictionary {
public:
    // What a file may hold: a dictionary is a list of names and phrases, not a book.
    static constexpr qint64 kMaxFileBytes = qint64 {1024} * 1024;
    static constexpr qsizetype kMaxWrittenLength = 100; // characters of a 表記, normalised
    static constexpr qsizetype kMaxReadingLength = 200; // characters of a よみ

    ReadingDictionary() = default;
    // Entries given as pairs (the program's own phrases); the readings must be kana.
    explicit ReadingDictionary(const QList<std::pair<QString, QString>>& entries);

    // fileName names the file in the problems.
    static ReadingDictionary parse(const QString& text, const QString& fileName);
    // folder + the dictionary's file name; a missing file is an empty dictionary, no problem.
    static ReadingDictionary readFolder(const QString& folder, const QString& fileName);

    // The length of the longest entry that starts at pos (0: none), its reading in kana.
    qsizetype longestMatch(QStringView text, qsizetype pos, QString* kana) const;

    struct Match {
        qint32 length = 0; // 0: no entry starts here
        qint32 entry = -1; // for reading()
    };
    // The longest entry starting at each position of text, in one pass. steps, when given,
    // is increased by the automaton's moves (at most twice the text's length).
    std::vector<Match> longestMatches(QStringView text, qint64* steps = nullptr) const;
    const QString& reading(qint32 entry) const { return m_readings[std::size_t(entry)]; }

    qsizetype size() const { return qsizetype(m_readings.size()); }
    const QStringList& problems() const { return m_problems; }

private:
    struct State {
        qint32 fail = 0; // the longest proper suffix of this state's text that is a state
        qint32 out = -1; // the longest entry among this state and its suffixes (a state), -1 none
        qint32 entry = -1; // the entry whose written form ends here, -1 none
        qint32 depth = 0;
    };
    void add(const QString& written, const QString& reading);
    qint32 child(qint32 state, char16_t c) const;
    void link();

    std::vector<State> m_states {State {}};
    qsizetype m_longest = 0;
    QHash<quint64, qint32> m_edges; // (state << 16 | character) → state
    std::vector<QString> m_readings;
    QStringList m_problems;
};
