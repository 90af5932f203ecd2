#pragma once
// The pickers and the folder opener that the options dialog uses, as one small service so
// tests can replace them. SystemPickers is the real one: chooseColour, chooseFile, chooseFolder
// and showFolderInFileBrowser.

#include "platform/FileNames.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>

class QWidget;

class IPickers {
public:
    virtual ~IPickers() = default;
    // As chooseColour: non-zero = accepted and colour holds the choice.
    virtual qint32 chooseColour(QWidget* owner, qint32& colour, std::array<qint32, 17>& customColours) = 0;
    // As chooseFile: the chosen path, empty when cancelled.
    virtual QString chooseFile(
        QWidget* owner, const QString& filter, const QString& initialName, const QString& title)
        = 0;
    // As chooseFolder: the chosen folder, empty when cancelled.
    virtual QString chooseFolder(QWidget* owner, const QString& title, const QString& start) = 0;
    // Shows folder in the system's file browser; failures are silent.
    virtual void openFolder(const QString& folder) = 0;
};

class SystemPickers final : public IPickers {
public:
    qint32 chooseColour(QWidget* owner, qint32& colour, std::array<qint32, 17>& customColours) override;
    QString chooseFile(
        QWidget* owner, const QString& filter, const QString& initialName, const QString& title) override;
    QString chooseFolder(QWidget* owner, const QString& title, const QString& start) override;
    void openFolder(const QString& folder) override;
};

// Colour picker. colour is 0x00BBGGRR, in and out; customColours holds 17 custom colours
// (0x00BBGGRR each) that the picker reads and updates. Non-zero = accepted.
qint32 chooseColour(QWidget* owner, qint32& colour, std::array<qint32, 17>& customColours);

// File picker, opened at initialName (see pickerStart). filter is in the Windows form (see
// windowsFilterToNameFilters). Returns the chosen path, or an empty text when cancelled.
QString chooseFile(QWidget* owner, const QString& filter, const QString& initialName, const QString& title);

// Folder picker, opened at start. Returns the chosen folder, or an empty text when cancelled.
QString chooseFolder(QWidget* owner, const QString& title, const QString& start = QString());

// A file-type list in the Windows form (description, NUL, pattern, NUL for each type, one
// more NUL at the end) as Qt name filters, "description (pattern ...)": the patterns of one
// type, separated by ";" in the Windows form, are separated by spaces; a description that
// already ends in its patterns in brackets is not given them twice. An entry without a
// pattern is dropped; a missing final NUL is tolerated.
QStringList windowsFilterToNameFilters(const QString& filter);
