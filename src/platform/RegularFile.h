#pragma once
// Opening a data file for reading without ever waiting on it. A named pipe, a device or a socket
// where a data file is expected would block open() (a pipe until a writer comes, for good if
// none does) and hang the user-interface thread: only regular files are opened, and the open
// itself does not wait, so a file swapped for a pipe between the check and the open cannot hang
// the program either.

#include <QString>

class QFile;

namespace regularfile {

enum class Opened {
    Yes, // the file is open for reading
    NotAFile, // something is there, but not a regular file (a pipe, device, socket or folder)
    Failed, // missing, no access, ...: errorText says why
};

struct OpenResult {
    Opened outcome = Opened::Failed;
    // The description of the failure, the common file errors in Japanese (fileerrors); for
    // NotAFile, notAFileText().
    QString errorText;
};

// Opens file (named by its fileName()) read-only when it is a regular file, following
// symbolic links. Never blocks in open().
OpenResult openForReading(QFile& file);

// True when path names a regular file (after symbolic links).
bool isRegularFile(const QString& path);

// The description of a path that is there but is not a regular file.
QString notAFileText();

} // namespace regularfile
