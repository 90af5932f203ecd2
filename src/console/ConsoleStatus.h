#pragma once
// What the automatic ride asks of the console: whether the operator could press 送り in the
// announcement frame now, and whether the display is cleared (表示消去 on).

class IConsoleStatus {
public:
    virtual ~IConsoleStatus() = default;
    // 送り (cmdTapeNext) is enabled, its frame too.
    virtual bool announceForwardUsable() const = 0;
    // The display clear (Check1) is on: the board is dark and the stepping disabled.
    virtual bool displayCleared() const = 0;
};
