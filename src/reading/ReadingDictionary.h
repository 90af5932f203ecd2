#pragma once
// The operator's reading dictionary: one 表記,よみ pair a line in a UTF-8 text file of the
// announcement folder, # starting a comment. A bad line is skipped and reported with its line
// number. Looked up by the longest entry that starts at a position of the text.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <utility>

class ReadingDictionary {
public:
    ReadingDictionary() = default;
    // Entries given as pairs (the program's own phrases); the readings must be kana.
    explicit ReadingDictionary(const QList<std::pair<QString, QString>>& entries);

    // fileName names the file in the problems.
    static ReadingDictionary parse(const QString& text, const QString& fileName);
    // folder + the dictionary's file name; a missing file is an empty dictionary, no problem.
    static ReadingDictionary readFolder(const QString& folder, const QString& fileName);

    // The length of the longest entry that starts at pos (0: none), its reading in kana.
    qsizetype longestMatch(QStringView text, qsizetype pos, QString* kana) const;

    qsizetype size() const { return m_entries.size(); }
    const QStringList& problems() const { return m_problems; }

private:
    void add(const QString& written, const QString& reading);

    QHash<QString, QString> m_entries;
    qsizetype m_longest = 0;
    QStringList m_problems;
};
