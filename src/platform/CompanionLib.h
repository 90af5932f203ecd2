#pragma once
// The operations of the program's companion resource library: dialogs, the two Shift_JIS byte
// string helpers, the system's name and the ticket plug-in host. Window handles of the original
// become the owning QWidget; device contexts become the QImage drawn into. Texts that the
// callers hand over as Shift_JIS arrive as CP932 byte strings (QByteArray); paths stay QString,
// because a path on our platforms need not have a CP932 form.
//
// Where each one lives:
//   LenB_ASCII, MidB_ASCII, GetOsInfo          fb_platform        (ByteStrings.cpp, OsInfo.cpp)
//   Call_dlg110, Ze3*                          fb_platform_gui    (dialogs)
//   ZE4_*, Call_dlg111                         fb_platform_ticket (plug-in host, date picker)
//   Call_dlg100                                fb_digits          (its preview is a digit control)

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>

class QWidget;
class QImage;
class QPlainTextEdit;
class QComboBox;

// --- byte strings and system -------------------------------------------------------------

// Length of text in CP932 bytes (a character without a CP932 form counts as one byte, '?').
qint32 LenB_ASCII(const QString& text);

// count bytes of text's CP932 form from the 1-based byte position start, decoded back to text.
// A slice that cuts a double-byte character keeps the lone byte (decoded as U+FFFD).
QString MidB_ASCII(const QString& text, qint32 start, qint32 count);

// The system's name, e.g. "Linux", "Windows 11", "macOS". Never "Windows Vista" here.
QString GetOsInfo();

// --- dialogs --------------------------------------------------------------------------------

// Digit-settings dialog. zeroMode, shift and fillZero come back edited when confirmed and
// unchanged when cancelled. Result 1 = confirmed, 0 = cancelled.
qint32 Call_dlg100(QWidget* owner, qint16 keta, qint16& zeroMode, qint16& shift, qint16& fillZero);

// Modal version box showing text (CP932 bytes). kind is the caller's 1.
qint32 Call_dlg110(QWidget* owner, qint32 kind, const QByteArray& textCp932);

// A date record in the layout of the Windows SYSTEMTIME structure (16 bytes).
struct DateRecord {
    qint16 wYear = 0;
    qint16 wMonth = 0;
    qint16 wDayOfWeek = 0;
    qint16 wDay = 0;
    qint16 wHour = 0;
    qint16 wMinute = 0;
    qint16 wSecond = 0;
    qint16 wMilliseconds = 0;
};
static_assert(sizeof(DateRecord) == 16);

// Modal date picker. Non-zero = chosen; year, month and day are then filled in.
qint32 Call_dlg111(QWidget* owner, DateRecord& date);

// Colour picker. colour is 0x00BBGGRR, in and out; custColors holds 17 custom colours
// (0x00BBGGRR each) that the picker reads and updates. Non-zero = accepted.
qint32 Ze3ChooseColor(QWidget* owner, qint32& colour, std::array<qint32, 17>& custColors);

// File picker. filter is in the Windows form: description, NUL, pattern, NUL for each type and
// one more NUL at the end. Returns the chosen path, or an empty text when cancelled.
QString Ze3FileDlg(QWidget* owner, qint32 flags, const QString& filter, const QString& initialName,
                   const QString& title);

// Folder picker. Returns the chosen folder, or an empty text when cancelled.
QString Ze3FolderDlg(QWidget* owner, const QString& title);

// --- ticket plug-in host ----------------------------------------------------------------------

// The plug-in's description record: fourteen signed 32-bit fields, 56 bytes.
struct PlgInfo {
    qint32 Reserved = 0;
    qint32 Width = 0;
    qint32 Height = 0;
    qint32 DatePrint = 0;
    qint32 TimePrint = 0;
    qint32 KeitoPrint = 0;
    qint32 ChimeiPrint = 0;
    qint32 BarcodePrint = 0;
    qint32 BarcodeCount = 0;
    qint32 KeitoMax = 0;
    qint32 BarcodeKeitoMode = 0;
    qint32 StopMin = 0;
    qint32 StopMax = 0;
    qint32 CorpChange = 0;
};
static_assert(sizeof(PlgInfo) == 56);

// Non-zero when path is a usable plug-in; info is then filled.
qint32 ZE4_GetPlgInfo(const QString& path, PlgInfo& info);
// Writes the plug-in's notes into box.
qint32 ZE4_SetPlgComment(const QString& path, QPlainTextEdit* box);
// Adds the plug-in's company names to list.
qint32 ZE4_SetCorpAddList(const QString& path, QComboBox* list);
// Draws the ticket into target. The four texts are CP932 byte strings.
qint32 ZE4_DrawSeiriken(const QString& path, QImage& target, const QByteArray& chimei,
                        const QByteArray& date, const QByteArray& time, qint32 keito, qint16 seiriNum,
                        qint16 stopPos, qint16 corpIndex);
