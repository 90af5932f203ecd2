#pragma once
// What the announcement frame's tool tip tells the operator while it reads "音合使用不可": why
// there is no speech and what to install or do about it.

#include "SpeechEngine.h"

#include <QString>

namespace speechadvice {

// While the engine is still coming up.
QString starting();
// After it did not come up, for the reason the engine gave.
QString unavailable(SpeechFailure failure);

} // namespace speechadvice
