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
