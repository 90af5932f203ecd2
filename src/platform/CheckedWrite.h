#pragma once
// The one way the program and its tools write a file. The bytes go to a new file beside the
// target; every write, the close and the sync to the disk are checked, and only then is the new
// file renamed over the old one. Anything that fails keeps the old file as it was and says why.
//
// Why not QSaveFile: it buffers what is written, so write() reports every byte taken even when
// the disk is full, and commit() ignores a failed flush of that buffer: on a full disk it renames
// an empty file over the old one and returns true.
//
// Only a regular file (or nothing) is written over: a named pipe, a device or a folder under
// the name is refused without being opened, since opening a pipe for writing waits for a reader.

#include <QByteArray>
#include <QString>
#include <vector>

namespace checkedwrite {

// Empty when path may be written: nothing is there or a regular file is (after symbolic links);
// otherwise why not, in Japanese (regularfile::notAFileText() for a pipe, device or folder).
QString targetProblem(const QString& path);

// Writes bytes to path. Empty on success, else why not in Japanese (the old file is kept).
QString writeFile(const QString& path, const QByteArray& bytes);

struct FileBytes {
    QString path;
    QByteArray bytes;
};

struct Failure {
    QString path; // the file that could not be written
    QString why; // in Japanese; empty when nothing failed
    bool failed() const { return !why.isEmpty(); }
};

// Writes files that belong together, all or none: every new file is written and synced beside
// its target, and a copy of each old file kept beside it, before anything is renamed. Should a
// rename fail, the files already renamed are put back as they were (or removed where there was
// none). failed() false on success.
Failure writeTogether(const std::vector<FileBytes>& files);

} // namespace checkedwrite
