#pragma once
// Test doubles around the options dialog: a display window holding real digit and sign
// widgets, a backlight state that records its selections, the console's ticket console and
// state exchange; the pickers that answer from a script are FakeDialogs.

#include "digits/FareDigit.h"
#include "settings/BoardTargets.h"
#include "stopname/StopNameSign.h"
#include "tests/support/FakeBacklight.h"
#include "tests/support/FakeDialogs.h"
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
