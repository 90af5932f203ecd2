// The reading stage with a reading dictionary loaded: the input is a dictionary file and a text,
// split at the first NUL byte (without one, the same bytes are both), so the text meets many
// entries that begin and end alike. No crash, no hang; every position's longest entry agrees with
// the entry found on any longer view of the text from there; what the engine is given is kana.
#include "fuzz/reading/SaidAsGiven.h"
#include "reading/ReadingDictionary.h"
#include "reading/ReadingStage.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The stage over the dictionary file, as the announcements load it from their folder: one
// stage for the run (MeCab loads once), its dictionary read again for each input.
const ReadingStage& stageWith(const QByteArray& dictionary)
{
    static QTemporaryDir dir;
    static ReadingStage stage;
    QFile f(QDir(dir.path()).filePath(ReadingStage::dictionaryFileName()));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    f.write(dictionary);
    f.close();
    stage.setDictionaryFolder(dir.path());
    return stage;
}

void checkMatches(const ReadingDictionary& d, QStringView text)
{
    qint64 steps = 0;
    const auto matches = d.longestMatches(text, &steps);
    if (qsizetype(matches.size()) != text.size() || steps > 2 * text.size()) std::abort();
    // Bounded work: the cross-check views are short.
    const qsizetype checked = std::min<qsizetype>(text.size(), 16);
    for (qsizetype i = 0; i < checked; ++i) {
        const qsizetype m = matches[std::size_t(i)].length;
        if (m < 0 || m > text.size() - i || m > ReadingDictionary::kMaxWrittenLength) std::abort();
        if (m > 0 && !ReadingStage::isAllKana(d.reading(matches[std::size_t(i)].entry))) std::abort();
        const qsizetype most = std::min(text.size() - i, ReadingDictionary::kMaxWrittenLength + 1);
        for (qsizetype view = 1; view <= most; ++view) {
            const qsizetype found = d.longestMatch(text.mid(i, view), 0, nullptr);
            // Cut shorter than the longest entry, the view finds a shorter one; else that entry.
            if (view >= m ? found != m : found >= view + 1) std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = bytes.indexOf('\0');
    const QByteArray dictionary = split < 0 ? bytes : bytes.left(split);
    const QString text = QString::fromUtf8(split < 0 ? bytes : bytes.mid(split + 1));

    const ReadingDictionary d
        = ReadingDictionary::parse(QString::fromUtf8(dictionary), QStringLiteral("reading.txt"));
    if (d.size() + d.problems().size() > dictionary.count('\n') + 1) std::abort();
    checkMatches(d, text);
    checkMatches(d, text.normalized(QString::NormalizationForm_KC));

    const ReadingStage& stage = stageWith(dictionary);
    const ReadingStage::Result r = stage.read(text);
    abortUnlessSaidAsGiven(r);
    return 0;
}
