#pragma once
// Which window of the program the keyboard belongs to: a window that is clicked takes the
// keyboard (on a display without a window manager nothing else gives it), and the program's keys
// (the keypad, stepping, the announcements) act only for the windows that take them, never for a
// key typed into another window of the program such as the route editor.

class QWidget;

namespace windowkeys {

// Makes every window of the program that is clicked the active one, and leaves the plain keys
// typed into a window that does not take the program's keys to that window. Installed once on
// the application; later calls do nothing.
void install();

// Marks a top-level window as one whose keys are the program's keys.
void takeProgramKeys(QWidget* window);

// Whether a key pressed now goes to a window that takes the program's keys.
bool programKeysApply();

} // namespace windowkeys
