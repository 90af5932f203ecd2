#pragma once
// The settings file's two operations: saveSettingsFile at an orderly close, loadSettingsFile at the end
// of start-up. They gather from the option store, the console and the display window, and give
// back to them (the store through restoreOptions, which selects the ticket plug-in it names; the
// console and the display window their records as values). No options dialog is needed: a
// complete read ends with the store's changed(), which the board follows.
//
// The file is written to a temporary file beside it and renamed over the old one, so a failed
// write keeps the previous settings.

#include "settings/SettingsRecords.h"

#include <QByteArray>
#include <QString>

class IDialogs;
class OptionStore;
class BacklightState;
class TicketPluginSelection;

struct SettingsStoragePorts {
    OptionStore& store; // gathered from; restored
    BacklightState& backlight; // its lit level applied again in the restore
    TicketPluginSelection& plugin; // the restored plug-in selected
    IConsoleRecordPort& console;
    IBoardRecordPort& panel;
    // Shows a failure text ("エラー Code:" n CR LF "内容:" description): a message without an
    // owner, without an icon and with the title "ミモザ".
    IDialogs& dialogs;
    // The settings file, decided once at start-up (settingsFilePath()) and used for both
    // reading and writing. Empty: there is no file to read, and writing fails with the message.
    QString path;
};

// The settings file of this program: the program's folder, a separator, the executable's base
// name and ".in4", or the same name in the user's configuration folder when there is no settings
// file beside the program and its folder cannot be written (programinfo::settingsPath). The
// composition root asks once, at start-up.
QString settingsFilePath();

// The failure message text.
QString settingsErrorText(qint32 code, const QString& description);

// Gathers the digit modes of fareDigit(1..12), the option store's values, the console's and the
// display window's records and writes the file. Returns false (after the message) when writing
// failed; the previous file is then left as it was, and nothing is written anywhere else.
bool saveSettingsFile(const SettingsStoragePorts& ports);

// The two halves of saveSettingsFile, for a close that must be able to write without the
// windows: the file's bytes gathered from the store, the console and the display window (on
// their thread), and their write to path (on any thread; touches only the file), which returns
// the failure in Japanese, or an empty text when the file was written and renamed into place.
QByteArray settingsFileBytes(const SettingsStoragePorts& ports);
QString writeSettingsBytes(const QString& path, const QByteArray& bytes);

// Reads the file and gives every value back: restoreDigits (the fare digits' modes, blanked, and
// the digits' and the sign's colours and prefix as the file holds them); then the store's values
// (restoreOptions's steps, without its changed()), restoreConsoleState, restoreBoardPosition and,
// once everything is restored, the store's changed(). A missing file changes
// nothing and shows nothing. Any other failure shows the message and ends the restore there, keeping what was
// set. Returns true when everything was restored.
bool loadSettingsFile(const SettingsStoragePorts& ports);
