#pragma once
// Showing a folder in the system's file browser, without a shell: the folder is handed to the
// desktop services as a file URL, never as a command line.

#include <QString>

// Opens folder (made absolute against the current folder) in the file browser. An empty text
// or a path that is not an existing folder does nothing. Returns whether the desktop services
// took the request; no failure is ever shown.
bool showFolderInFileBrowser(const QString& folder);
