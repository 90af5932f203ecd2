#pragma once
// A folder that only this user can write, for files another user must not be able to make or
// change ahead of the program (the one-program lock and its local socket): the user's runtime
// folder (XDG_RUNTIME_DIR on Linux), else a folder in the user's own data folder. A folder of
// the same name that another user owns, or that others may write, is never used.

#include <QString>

namespace privatefolder {

// The folder "fareboard" in the user's runtime folder, else "run" in the program's data folder
// of this user, made (mode 0700) when missing; empty when neither can be used, with *why
// (Japanese) saying what was wrong.
QString forThisUser(QString* why = nullptr);

// Makes path (mode 0700) when missing, its parent folders too, and checks it: a folder, not a
// symbolic link, owned by this user and not writable by group or others (a folder of ours with
// looser rights is narrowed to 0700). False with *why (Japanese) when it cannot be used.
bool ensure(const QString& path, QString* why = nullptr);

// The local socket's name for a socket kept in folder: where sockets are files (Unix) the full
// path, so it lies in the private folder; on Windows, whose local sockets are named pipes in a
// namespace of their own, the base name alone.
QString localServerName(const QString& folder, const QString& baseName);

} // namespace privatefolder
