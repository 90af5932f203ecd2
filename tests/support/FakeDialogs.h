#pragma once
// One fake of IDialogs for every test: records messages and questions, answers from queues.

#include "platform/Dialogs.h"
#include "tests/support/CallLog.h"

#include <QString>
#include <QStringList>
#include <array>
#include <deque>
#include <optional>
#include <vector>

// Records every box it was asked to show (one line each in messages: "title|text", with the
// icon's name before when it has one) and answers each question from answers (No when empty),
// each question about unsaved changes from saveAnswers (Cancel when empty);
// answers each number prompt from numbers (cancelled when empty), recording it in prompts;
// answers each picker call from its queue (empty answer = cancelled) and records the calls.
struct FakeDialogs : IDialogs {
    struct Call {
        QString kind, title, filter;
        QString start = {}; // where the picker was asked to open
    };
    std::vector<Call> calls;
    std::deque<QString> paths; // file and folder answers
    std::deque<std::optional<qint32>> colours; // nullopt = cancelled
    std::vector<QString> opened;
    // Custom colour the picker "adds" when it accepts.
    std::optional<qint32> addCustom;

    qint32 chooseColour(QWidget*, qint32& colour, std::array<qint32, 17>& cust) override
    {
        calls.push_back({QStringLiteral("colour"), QString::number(colour), {}});
        const auto answer = colours.empty() ? std::nullopt : colours.front();
        if (!colours.empty()) colours.pop_front();
        if (!answer) return 0;
        colour = *answer;
        if (addCustom) cust[0] = *addCustom;
        return 1;
    }
    QString chooseFile(QWidget*, const QString& filter, const QString& start, const QString& title) override
    {
        calls.push_back({QStringLiteral("file"), title, filter, start});
        return next();
    }
    QString chooseSaveFile(
        QWidget*, const QString& filter, const QString& start, const QString& title) override
    {
        calls.push_back({QStringLiteral("save"), title, filter, start});
        return next();
    }
    QString chooseFolder(QWidget*, const QString& title, const QString& start) override
    {
        calls.push_back({QStringLiteral("folder"), title, {}, start});
        return next();
    }
    qint32 chooseDate(QWidget*, DateRecord& date) override
    {
        calls.push_back({QStringLiteral("date"), {}, {}});
        handedDates.push_back(date);
        if (dates.empty()) {
            if (cancelledDate) date = *cancelledDate;
            return 0;
        }
        date = dates.front();
        dates.pop_front();
        return 1;
    }
    void openFolder(const QString& folder) override { opened.push_back(folder); }

    using IDialogs::message;
    void message(QWidget* owner, Icon icon, const QString& title, const QString& text) override
    {
        static const char* const names[] = {"", "information ", "warning ", "critical "};
        messages << QLatin1String(names[int(icon)]) + title + QLatin1Char('|') + text;
        titles << title;
        texts << text;
        owners.push_back(owner);
        if (log) log->add(QStringLiteral("message %1").arg(text));
    }
    bool ask(QWidget* owner, const QString& title, const QString& question, bool yesByDefault) override
    {
        questions << title + QLatin1Char('|') + question
                + (yesByDefault ? QStringLiteral("|yes") : QStringLiteral("|no"));
        owners.push_back(owner);
        if (answers.empty()) return false;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    std::optional<int> askNumber(QWidget* owner, const QString& title, const QString& label, int value,
        int min, int max, int step) override
    {
        prompts
            << QStringLiteral("%1|%2|%3|%4..%5|%6").arg(title, label).arg(value).arg(min).arg(max).arg(step);
        promptLabels << label;
        owners.push_back(owner);
        if (numbers.empty()) return std::nullopt;
        const std::optional<int> answer = numbers.front();
        numbers.pop_front();
        return answer;
    }
    std::optional<QString> askText(
        QWidget* owner, const QString& title, const QString& label, const QString& text) override
    {
        prompts << QStringLiteral("%1|%2|%3").arg(title, label, text);
        promptLabels << label;
        owners.push_back(owner);
        if (textAnswers.empty()) return std::nullopt;
        const std::optional<QString> answer = textAnswers.front();
        textAnswers.pop_front();
        return answer;
    }
    SaveAnswer askSave(QWidget* owner, const QString& title, const QString& question) override
    {
        // Save is that question's default button.
        questions << title + QLatin1Char('|') + question + QStringLiteral("|save");
        owners.push_back(owner);
        if (saveAnswers.empty()) return SaveAnswer::Cancel;
        const SaveAnswer answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }

    QStringList messages;
    QStringList titles; // the messages' titles alone
    QStringList texts; // the messages' texts alone
    QStringList questions;
    std::deque<bool> answers;
    std::deque<SaveAnswer> saveAnswers;
    QStringList prompts; // "title|label|value|min..max|step" of every number prompt
    QStringList promptLabels; // their labels alone
    std::deque<std::optional<int>> numbers; // the prompts' answers (nullopt or empty: cancelled)
    std::deque<std::optional<QString>> textAnswers; // the text prompts' answers (nullopt or empty: cancelled)
    std::deque<DateRecord> dates; // the date picker's answers (empty: cancelled)
    std::vector<DateRecord> handedDates; // the record each date picker call was given
    std::optional<DateRecord> cancelledDate; // what a cancelled date picker leaves in the record
    std::vector<QWidget*> owners; // of every box and question, in order
    CallLog* log = nullptr; // messages also go here when set

    static FakeDialogs withLog(CallLog& callLog)
    {
        FakeDialogs d;
        d.log = &callLog;
        return d;
    }

private:
    QString next()
    {
        if (paths.empty()) return {};
        QString p = paths.front();
        paths.pop_front();
        return p;
    }
};
