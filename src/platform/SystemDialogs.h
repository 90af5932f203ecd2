#pragma once
// The system's boxes and pickers: QMessageBox, chooseColour, chooseFile, chooseFolder, pickDate
// and showFolderInFileBrowser.

#include "platform/Dialogs.h"

class SystemDialogs final : public IDialogs {
public:
    // defaultOwner (not owned, may be nullptr): the window a box or picker asked for without an
    // owner is modal on.
    explicit SystemDialogs(QWidget* defaultOwner = nullptr)
        : m_defaultOwner(defaultOwner)
    {
    }

    using IDialogs::message;
    void message(QWidget* owner, Icon icon, const QString& title, const QString& text) override;
    bool ask(QWidget* owner, const QString& title, const QString& question, bool yesByDefault) override;
    SaveAnswer askSave(QWidget* owner, const QString& title, const QString& question) override;
    qint32 chooseColour(QWidget* owner, qint32& colour, std::array<qint32, 17>& customColours) override;
    QString chooseFile(
        QWidget* owner, const QString& filter, const QString& initialName, const QString& title) override;
    QString chooseFolder(QWidget* owner, const QString& title, const QString& start) override;
    qint32 chooseDate(QWidget* owner, DateRecord& date) override;
    void openFolder(const QString& folder) override;

private:
    QWidget* ownerOr(QWidget* owner) const { return owner ? owner : m_defaultOwner; }

    QWidget* m_defaultOwner;
};
