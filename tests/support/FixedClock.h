#pragma once
// A clock that shows the time a test sets.

#include "platform/Clock.h"

#include <QDateTime>

struct FixedClock final : IClock {
    QDateTime at {QDate(2024, 3, 7), QTime(9, 5, 2)};
    QDateTime now() const override { return at; }
};
