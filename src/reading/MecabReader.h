#pragma once
// MeCab over a system dictionary (IPADIC's layout: part of speech, …, reading, pronunciation):
// a text cut into words, each with its pronunciation in katakana.

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>

struct Morpheme {
    QString surface;
    QString pronunciation; // empty for a word the dictionary does not know
    QString partOfSpeech; // 名詞, 助詞, 動詞, 助動詞, 記号, …
    QString subclass; // 固有名詞, 接尾, 係助詞, …
};

class MecabReader {
public:
    // The dictionary folders to try, in order; an empty list: MeCab's own configuration.
    explicit MecabReader(QStringList dictionaryDirs);
    ~MecabReader();
    MecabReader(const MecabReader&) = delete;
    MecabReader& operator=(const MecabReader&) = delete;

    // Loads MeCab the first time; true when it is there. Thread-safe.
    bool load();
    // The folder of the dictionary loaded (empty before load or when none was).
    QString dictionaryDir() const;
    // Empty when MeCab is not loaded. Thread-safe.
    QList<Morpheme> parse(const QString& text);

    // naist-jdic, then IPADIC in UTF-8, then Debian's chosen dictionary.
    static QStringList debianDictionaryDirs();

private:
    struct Engine;
    QStringList m_dirs;
    std::once_flag m_once;
    std::mutex m_mutex;
    std::unique_ptr<Engine> m_engine;
    QString m_loadedDir;
};
