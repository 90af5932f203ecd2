// The reading stage on arbitrary text: the reading dictionary's parser and the stage's reading
// of the same bytes. No crash, no hang, every bad line reported, and what the engine is given
// is always kana it can say (and English runs Latin script, for its English voice).
#include "fuzz/reading/SaidAsGiven.h"
#include "reading/ReadingDictionary.h"
#include "reading/ReadingStage.h"

#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One stage for the run, as the announcements keep one: MeCab loads once.
    static const ReadingStage stage;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    const ReadingDictionary d = ReadingDictionary::parse(text, QStringLiteral("reading.txt"));
    const qsizetype lines = text.count(u'\n') + 1;
    if (d.size() + d.problems().size() > lines) std::abort();

    const ReadingStage::Result r = stage.read(text);
    abortUnlessSaidAsGiven(r);
    return 0;
}
