#pragma once
// File names as data files from Windows carry them: Windows finds "12.HY3" or "12Tp.csv" under
// any case, so the program looks for its data files the same way on every platform.

#include <QString>

// folder + fileName when that names a file; otherwise the file in folder whose name differs only
// in case (the first in sorted order, so the choice is stable); otherwise folder + fileName.
// folder is empty or ends with a separator.
QString pathIgnoringCase(const QString& folder, const QString& fileName);
