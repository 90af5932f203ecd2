#pragma once
// The boxes and pickers of a scripted run: nothing is shown. A message goes to the run's
// messages (AppConfig::messages, standard error through ScriptedReport, so the run ends with a
// non-zero status); a question is said there too and answered No (Cancel when it is about
// unsaved changes: nothing written, nothing lost); every number prompt and picker is cancelled.

#include "platform/Dialogs.h"

#include <functional>

class ScriptedDialogs final : public IDialogs {
public:
    using Messages = std::function<void(const QString& title, const QString& text)>;

    explicit ScriptedDialogs(Messages messages)
        : m_messages(std::move(messages))
    {
    }

    using IDialogs::message;
    void message(QWidget*, Icon, const QString& title, const QString& text) override
    {
        m_messages(title, text);
    }
    bool ask(QWidget*, const QString& title, const QString& question, bool) override
    {
        m_messages(title, question);
        return false;
    }
    SaveAnswer askSave(QWidget*, const QString& title, const QString& question) override
    {
        m_messages(title, question);
        return SaveAnswer::Cancel;
    }
    std::optional<int> askNumber(QWidget*, const QString&, const QString&, int, int, int, int) override
    {
        return std::nullopt;
    }
    std::optional<QString> askText(QWidget*, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    qint32 chooseColour(QWidget*, qint32&, std::array<qint32, 17>&) override { return 0; }
    QString chooseFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString chooseSaveFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(QWidget*, const QString&, const QString&) override { return {}; }
    qint32 chooseDate(QWidget*, DateRecord&) override { return 0; }
    void openFolder(const QString&) override { }

private:
    Messages m_messages;
};
