#pragma once
// Test doubles around the options dialog: a real display window whose place is recorded, a
// backlight state that records its selections, the console's ticket console and
// state exchange; the pickers that answer from a script are FakeDialogs.

#include "board/DisplayBoardWindow.h"
#include "digits/FareDigit.h"
#include "platform/Colour.h"
#include "settings/SettingsRecords.h"
#include "stopname/StopNameSign.h"
#include "tests/support/FakeBacklight.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FixedClock.h"
#include "ticket/PluginCache.h"
#include "ticket/TicketConsole.h"

#include <QComboBox>
#include <QLabel>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

// A real display window whose place is recorded instead of moved: the digits, the sign and
// the labels are the board's own, its position and the restores are logged.
struct FakeBoard : IBoardRecordPort {
    DisplayBoardWindow window;
    std::array<FareDigit*, 13> fareDigits {};
    std::array<FareDigit*, 2> clockDigits {};
    StopNameSign* sign = nullptr;
    BoardPosition form;
    std::vector<BoardPosition> setForms;

    FakeBoard()
    {
        for (int i = 0; i <= 12; ++i)
            fareDigits[i] = window.fareDigit(i);
        for (int j = 0; j < 2; ++j)
            clockDigits[j] = window.clockDigit(j);
        sign = window.stopNameSign();
    }
    void saveBoardPosition(BoardPosition& info) override { info = form; }
    void restoreBoardPosition(const BoardPosition& info) override
    {
        form = info;
        setForms.push_back(info);
        if (log) log->push_back(QStringLiteral("SetFormInfo"));
    }
    DigitModes digitModes() const override { return window.digitModes(); }
    void restoreDigits(const DigitModes& modes, const OptionValues& asStored) override
    {
        window.restoreDigits(modes, asStored);
    }
    // The labels as the board shows them.
    bool labelsVisible() const { return !window.ticketLabel(1)->isHidden(); }
    qint32 labelColour() const
    {
        return bgrFromColor(window.ticketLabel(1)->palette().color(QPalette::WindowText));
    }
    QStringList labelTexts() const
    {
        QStringList texts;
        for (int k = 1; k <= 12; ++k)
            texts << window.ticketLabel(k)->text();
        return texts;
    }
    std::vector<QString>* log = nullptr;
};

struct FakeTicketConsole : ITicketConsole {
    QComboBox list;
    QSize preview;
    QComboBox* companyList() override { return &list; }
    void setPreviewSize(int w, int h) override { preview = QSize(w, h); }
};

struct FakeCtrl : IConsoleRecordPort {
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
