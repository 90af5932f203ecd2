#pragma once
// Whether speech-dispatcher has a Japanese voice that reads kanji, told from its configuration
// without asking the service (which may be slow to start or hang without a sound server).
// speech-dispatcher's only Japanese voice in Debian is espeak-ng's, which reads kana alone; a
// kanji reader is an output module added on top: Open JTalk or VOICEVOX, through a module
// program of its own (sd_openjtalk) or a generic module named in an AddModule line.

#include <QString>
#include <QStringList>

namespace speechdmodules {

struct Places {
    QStringList configFiles; // speechd.conf files, the user's and the system's
    QStringList moduleFolders; // folders of the sd_* module programs
};

// Where speech-dispatcher looks on this system.
Places standardPlaces();

// True when an AddModule line that is not commented out, or a module program, names a module
// known to read kanji.
bool hasKanjiReader(const Places& places = standardPlaces());

} // namespace speechdmodules
