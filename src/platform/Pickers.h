#pragma once
// The pickers and the folder opener that the options dialog uses, as one small service so
// tests can replace them. SystemPickers is the real one: the companion library's operations
// (Ze3ChooseColor, Ze3FileDlg, Ze3FolderDlg) and ShellOpenFolder.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>

class QWidget;

class IPickers {
public:
    virtual ~IPickers() = default;
    // Ze3ChooseColor's contract: non-zero = accepted and colour holds the choice.
    virtual qint32 chooseColor(QWidget* owner, qint32& colour, std::array<qint32, 17>& custColors) = 0;
    // Ze3FileDlg's contract: the chosen path, empty when cancelled.
    virtual QString fileDlg(
        QWidget* owner, qint32 flags, const QString& filter, const QString& initialName, const QString& title)
        = 0;
    // Ze3FolderDlg's contract: the chosen folder, empty when cancelled.
    virtual QString folderDlg(QWidget* owner, const QString& title) = 0;
    // Shows folder in the system's file browser; failures are silent.
    virtual void openFolder(const QString& folder) = 0;
};

class SystemPickers final : public IPickers {
public:
    qint32 chooseColor(QWidget* owner, qint32& colour, std::array<qint32, 17>& custColors) override;
    QString fileDlg(QWidget* owner, qint32 flags, const QString& filter, const QString& initialName,
        const QString& title) override;
    QString folderDlg(QWidget* owner, const QString& title) override;
    void openFolder(const QString& folder) override;
};

// A file-type list in the Windows form (description, NUL, pattern, NUL for each type, one
// more NUL at the end) as Qt name filters, "description (pattern ...)": the patterns of one
// type, separated by ";" in the Windows form, are separated by spaces; a description that
// already ends in its patterns in brackets is not given them twice. An entry without a
// pattern is dropped; a missing final NUL is tolerated.
QStringList windowsFilterToNameFilters(const QString& filter);
