#pragma once
// The real backlight state, with every selection the board would follow recorded.

#include "board/BacklightState.h"

#include <QString>
#include <functional>
#include <vector>

struct FakeBacklight {
    BacklightState state;
    std::vector<qint16> clicks;
    // Optional: a shared log of the order of events, and a hook run at each selection.
    std::vector<QString>* log = nullptr;
    std::function<void()> onClick;

    FakeBacklight()
    {
        QObject::connect(&state, &BacklightState::selected, [this](BacklightLevel level) {
            const auto index = static_cast<qint16>(level);
            clicks.push_back(index);
            if (log) log->push_back(QStringLiteral("Option4_Click(%1)").arg(index));
            if (onClick) onClick();
        });
    }
    FakeBacklight(const FakeBacklight&) = delete;
    FakeBacklight& operator=(const FakeBacklight&) = delete;

    // The level the operator chose before the case begins; not recorded.
    void preselect(int index)
    {
        state.select(static_cast<BacklightLevel>(index));
        clicks.clear();
        if (log) log->pop_back();
    }
};
