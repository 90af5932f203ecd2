#pragma once
// File names as data files from Windows carry them: Windows finds "12.HY3" or "12Tp.csv" under
// any case, so the program looks for its data files the same way on every platform. And where
// a file picker opens for a file or folder chosen before.

#include <QString>

// folder + fileName when that names a file; otherwise the file in folder whose name differs only
// in case (the first in sorted order, so the choice is stable); otherwise folder + fileName.
// folder is empty or ends with a separator.
QString pathIgnoringCase(const QString& folder, const QString& fileName);

// Where a picker for current (a file or folder the operator has chosen before) opens: current
// itself when it is there (a file is then selected in its folder), else the folder it names
// when that is there, else fallbackFolder when it is a folder, else empty (the picker's own
// start, the working folder). Never the working folder while something better is known.
QString pickerStart(const QString& current, const QString& fallbackFolder);
