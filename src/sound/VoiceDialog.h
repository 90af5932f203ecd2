#pragma once
// The voice-settings dialog of the speech engine: engine (the built-in voice and the system's),
// whether the reading stage is used for it, voice, rate, pitch, volume and a test button. OK
// stores the settings in the engine; Cancel puts back what was there.

#include <QString>

class QWidget;
class ISpeechEngine;

// Modal, owned by owner. Returns true when confirmed.
bool showVoiceDialog(QWidget* owner, ISpeechEngine& engine, const QString& title);
