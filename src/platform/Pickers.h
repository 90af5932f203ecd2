#pragma once
// The system's colour, file and folder pickers, which SystemDialogs shows (IDialogs in
// platform/Dialogs.h is how the parts ask for them).

#include "platform/FileNames.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>

class QWidget;

// Colour picker. colour is 0x00BBGGRR, in and out; customColours holds 17 custom colours
// (0x00BBGGRR each) that the picker reads and updates. Non-zero = accepted.
qint32 chooseColour(QWidget* owner, qint32& colour, std::array<qint32, 17>& customColours);

// File picker, opened at initialName (see pickerStart). filter is in the Windows form (see
// windowsFilterToNameFilters). Returns the chosen path, or an empty text when cancelled.
QString chooseFile(QWidget* owner, const QString& filter, const QString& initialName, const QString& title);

// The system's save-file picker, opened at start (a file's name there is the name offered).
// filter is in the Windows form. Returns the chosen path, or an empty text when cancelled.
QString chooseSaveFile(QWidget* owner, const QString& filter, const QString& start, const QString& title);

// Folder picker, opened at start. Returns the chosen folder, or an empty text when cancelled.
QString chooseFolder(QWidget* owner, const QString& title, const QString& start = QString());

// A file-type list in the Windows form (description, NUL, pattern, NUL for each type, one
// more NUL at the end) as Qt name filters, "description (pattern ...)": the patterns of one
// type, separated by ";" in the Windows form, are separated by spaces; a description that
// already ends in its patterns in brackets is not given them twice. An entry without a
// pattern is dropped; a missing final NUL is tolerated.
QStringList windowsFilterToNameFilters(const QString& filter);
