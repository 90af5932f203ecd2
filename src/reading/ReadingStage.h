#pragma once
// Turns an announcement's text into the kana a speech engine that reads kana only should say:
// the operator's reading dictionary first (longest match), then the program's own rules
// (numbers with their counters, the fixed phrases of bus announcements, 「〜行き」 after a
// place, ASCII letters spelt out), then MeCab's pronunciation for the rest (particle は as ワ,
// へ as エ, long vowels as ー). A text all in kana is said as written, but for the particles and
// long vowels (kanareading::). English in the text (languageruns::split) is left as it is, for
// a voice that says it in English: only the Japanese around it is read.
//
// MeCab and its system dictionary are loaded once, lazily, at the first text that needs them
// (or at available()/warmUp()); copies of a stage share that load. read() may be called from
// any thread.

#include "reading/LanguageRuns.h"

#include <QString>
#include <QStringList>
#include <memory>

class ReadingDictionary;

class ReadingStage {
public:
    // folder: the announcement folder, where the reading dictionary file lives (may be empty)
    explicit ReadingStage(const QString& dictionaryFolder = {});
    // The same, with MeCab's system dictionary looked for in these folders, in order, instead
    // of the Debian ones (an empty list: MeCab's own configuration alone).
    ReadingStage(const QString& dictionaryFolder, const QStringList& systemDictionaryDirs);

    bool available() const; // MeCab and its dictionary could be loaded

    struct Result {
        QString kana;
        bool complete = true;
        QStringList problems;
        // When the text has English: its runs in order, the Japanese ones read (kana is them
        // joined). Empty otherwise.
        QList<languageruns::Run> runs {};
    };
    // Every text: kanji are read, and a text in kana keeps its kana but for the particles は
    // and へ (ワ, エ) and the long vowels MeCab is sure of.
    Result read(const QString& text) const;

    // Reads the reading dictionary of another announcement folder; MeCab stays loaded.
    void setDictionaryFolder(const QString& dictionaryFolder);
    // The bad lines of the reading dictionary, each with its line number.
    QStringList dictionaryProblems() const;
    // Loads MeCab now, on the calling thread (a worker's, so that the first text is quick).
    void warmUp() const;

    // The name of the reading dictionary in the announcement folder.
    static QString dictionaryFileName();
    // True when text has nothing that a kana-only engine cannot say: kana, the prolonged sound
    // mark, punctuation and spaces.
    static bool isAllKana(const QString& text);

private:
    Result readKana(const QString& text) const;
    Result readJapanese(const QString& text) const;
    Result readRuns(const QList<languageruns::Run>& runs) const;

    struct Shared;
    std::shared_ptr<Shared> m_shared;
    std::shared_ptr<const ReadingDictionary> m_dictionary;
};
