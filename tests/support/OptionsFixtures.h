#pragma once
// Test doubles around the options dialog: a display window holding real digit and sign
// widgets, a backlight state that records its selections, the console's ticket console and
// state exchange, and pickers that answer from a script.

#include "digits/FareDigit.h"
#include "platform/Pickers.h"
#include "settings/BoardTargets.h"
#include "stopname/StopNameSign.h"
#include "tests/support/FakeBacklight.h"
#include "tests/support/FixedClock.h"
#include "ticket/PluginCache.h"
#include "ticket/TicketConsole.h"

#include <QComboBox>
#include <QWidget>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

struct FakeBoardTargets : IBoardTargets {
    QWidget window;
    std::array<FareDigit*, 13> fareDigits {};
    std::array<FareDigit*, 2> clockDigits {};
    StopNameSign* sign = nullptr;
    bool labelsVisible = true;
    qint32 labelColour = -1;
    int numSetCalls = 0;
    qint16 scheme = -99, zeroPad = -99;
    BoardPosition form;
    std::vector<BoardPosition> setForms;

    FakeBoardTargets()
    {
        for (int i = 0; i <= 12; ++i) {
            fareDigits[i] = new FareDigit(&window);
            fareDigits[i]->setDigitCount(3);
            fareDigits[i]->resize(52, 20);
        }
        for (auto*& t : clockDigits)
            t = new FareDigit(&window);
        sign = new StopNameSign(&window);
    }
    FareDigit* fareDigit(int i) override { return i >= 0 && i <= 12 ? fareDigits[i] : nullptr; }
    FareDigit* clockDigit(int j) override { return j >= 0 && j <= 1 ? clockDigits[j] : nullptr; }
    StopNameSign* stopNameSign() override { return sign; }
    void setLabelsVisible(bool visible) override { labelsVisible = visible; }
    void setLabelColour(qint32 colour) override { labelColour = colour; }
    void numberTicketLabels(qint16 s, qint16 z) override
    {
        ++numSetCalls;
        scheme = s;
        zeroPad = z;
    }
    void saveBoardPosition(BoardPosition& info) override { info = form; }
    void restoreBoardPosition(const BoardPosition& info) override
    {
        form = info;
        setForms.push_back(info);
        if (log) log->push_back(QStringLiteral("SetFormInfo"));
    }
    std::vector<QString>* log = nullptr;
};

struct FakeTicketConsole : ITicketConsole {
    QComboBox list;
    QSize preview;
    QComboBox* companyList() override { return &list; }
    void setPreviewSize(int w, int h) override { preview = QSize(w, h); }
};

struct FakeCtrl : IConsoleStateExchange {
    ConsoleState state;
    std::vector<ConsoleState> restored;
    void saveConsoleState(ConsoleState& info) override { info = state; }
    void restoreConsoleState(const ConsoleState& info) override
    {
        state = info;
        restored.push_back(info);
        if (log) log->push_back(QStringLiteral("SetCtrlDataInfo"));
    }
    std::vector<QString>* log = nullptr;
};

// Answers each picker call from its queue (empty answer = cancelled) and records the calls.
struct ScriptedPickers : IPickers {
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
    QString chooseFolder(QWidget*, const QString& title, const QString& start) override
    {
        calls.push_back({QStringLiteral("folder"), title, {}, start});
        return next();
    }
    void openFolder(const QString& folder) override { opened.push_back(folder); }

private:
    QString next()
    {
        if (paths.empty()) return {};
        QString p = paths.front();
        paths.pop_front();
        return p;
    }
};
