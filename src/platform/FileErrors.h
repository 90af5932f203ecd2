#pragma once
// The common file errors in Japanese: the system and Qt describe a missing file, a folder, a
// missing permission, a full disk or a read-only place in English; every message of the program
// says them in Japanese.

#include <QString>

namespace fileerrors {

// The description of an errno value: Japanese for the common file errors, the system's own
// text for the rest.
QString textOf(int errnoValue);

// A description from QFile::errorString() and the like with the system's text of a common file
// error replaced by the Japanese one; anything else is returned as it is.
QString inJapanese(const QString& systemText);

} // namespace fileerrors
