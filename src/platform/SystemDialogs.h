#pragma once
// The system's boxes and pickers: QMessageBox, QInputDialog, chooseColour, chooseFile,
// chooseSaveFile, chooseFolder, pickDate and showFolderInFileBrowser.

#include "platform/Dialogs.h"

class SystemDialogs final : public IDialogs {
public:
    // How a message's CR LF line ends reach its box: as they are, or as LF alone (the settings
    // file's box, whose texts end their lines as the file's format does).
    enum class LineEnds { AsGiven, CrLfAsLf };

    // defaultOwner (not owned, may be nullptr): the window a box or picker asked for without an
    // owner is modal on.
    explicit SystemDialogs(QWidget* defaultOwner = nullptr, LineEnds lineEnds = LineEnds::AsGiven)
        : m_defaultOwner(defaultOwner)
        , m_lineEnds(lineEnds)
    {
    }

    using IDialogs::message;
    void message(QWidget* owner, Icon icon, const QString& title, const QString& text) override;
    bool ask(QWidget* owner, const QString& title, const QString& question, bool yesByDefault) override;
    SaveAnswer askSave(QWidget* owner, const QString& title, const QString& question) override;
    std::optional<int> askNumber(QWidget* owner, const QString& title, const QString& label, int value,
        int min, int max, int step) override;
    std::optional<QString> askText(
        QWidget* owner, const QString& title, const QString& label, const QString& text) override;
    qint32 chooseColour(QWidget* owner, qint32& colour, std::array<qint32, 17>& customColours) override;
    QString chooseFile(
        QWidget* owner, const QString& filter, const QString& initialName, const QString& title) override;
    QString chooseSaveFile(
        QWidget* owner, const QString& filter, const QString& start, const QString& title) override;
    QString chooseFolder(QWidget* owner, const QString& title, const QString& start) override;
    qint32 chooseDate(QWidget* owner, DateRecord& date) override;
    void openFolder(const QString& folder) override;

private:
    QWidget* ownerOr(QWidget* owner) const { return owner ? owner : m_defaultOwner; }

    QWidget* m_defaultOwner;
    LineEnds m_lineEnds;
};
