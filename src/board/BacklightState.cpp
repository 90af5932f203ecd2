/*
 * Stores a valid backlight level, then announces it to selected()'s receivers.
 */
#include "board/BacklightState.h"

void BacklightState::select(BacklightLevel level)
{
    if (level != BacklightLevel::Off && level != BacklightLevel::On1 && level != BacklightLevel::On2) return;
    // Set before the signal, so receivers that read level() see the new one.
    m_level = level;
    emit selected(level);
}
