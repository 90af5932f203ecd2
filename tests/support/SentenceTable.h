#pragma once
// A hand-read table of sentences with the kana they should be said as, and the share a way of
// reading gets right: the reading tests' figures, printed as "[ FIGURE ] what: right of all (%)".

#include <QString>
#include <iostream>
#include <iterator>

namespace sentencetable {

struct Sentence {
    const char* text;
    const char* kana;
};

// How many of sentences read(text) gives exactly; with show, each miss is printed.
template <typename Sentences, typename Read> int countRight(const Sentences& sentences, Read read, bool show)
{
    int right = 0;
    for (const Sentence& s : sentences) {
        const QString got = read(QString::fromUtf8(s.text));
        if (got == QString::fromUtf8(s.kana))
            ++right;
        else if (show)
            std::cout << "  " << s.text << "\n    got      " << got.toStdString() << "\n    expected "
                      << s.kana << "\n";
    }
    return right;
}

inline void figure(const char* what, int right, int all)
{
    std::cout << "[ FIGURE ] " << what << ": " << right << " of " << all << " ("
              << (100 * right + all / 2) / all << " %)\n";
}

} // namespace sentencetable
