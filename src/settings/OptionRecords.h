#pragma once
// The option records of the settings file: the options dialog's settings as GetOptionInfo
// copies them out and SetOptionInfo copies them back. Each record mirrors the store's fields
// (arrays indexed by control index); the file order of the fields is the codec's business.

#include <QString>
#include <QtGlobal>
#include <array>

struct DataFolderInfo {
    std::array<QString, 2> Text2; // fare-data folder, announcement folder
};

struct PanelInfo {
    qint16 Check1 = 0;
    std::array<qint32, 3> Command5 {}; // label colours OFF/ON1/ON2
    qint16 Combo2 = 0;
    qint16 Check2 = 0;
    std::array<qint16, 8> Option3 {}; // by control index; file order 0, 1, 7, 6, 3, 2, 4, 5
    std::array<QString, 3> txtSelectPanel;
};

struct DigitPartsInfo {
    std::array<qint32, 3> Command8 {}; // back, unlit, lit
    std::array<qint16, 5> Check3 {}; // by control index
    std::array<qint16, 5> Combo4 {}; // by control index
};

struct StopNameInfo {
    std::array<qint32, 3> Command9 {}; // back, name colour, "次は" colour
    qint16 Combo3 = 0;
    qint16 Check4 = 0;
    qint16 Combo6 = 0;
    qint16 Combo5 = 0;
    qint16 Check5 = 0;
};

struct SoundInfo {
    std::array<QString, 11> txtSelectSound; // [2] is not stored and stays empty
    std::array<qint16, 4> Option2 {};
    std::array<qint16, 2> Option6 {};
    std::array<qint16, 2> Option7 {};
    qint16 Combo1 = 0;
};

struct TicketPreviewInfo {
    qint16 chkUseSeiriPrev = 0;
    QString txtSeiriPlgDir;
    std::array<qint16, 3> Option4 {};
    QString Label10;
};

// One fare digit's modes, in the file's order.
struct DigitModeEntry {
    qint16 Shift = 0;
    qint16 zeroMode = 0;
    qint16 fillZero = 0;
    bool operator==(const DigitModeEntry&) const = default;
};
// Entries for DisplayBoardWindow.fareDigit(1) .. fareDigit(12) at indexes 0 .. 11.
using DigitModes = std::array<DigitModeEntry, 12>;

// The six records that the options dialog exchanges.
struct OptionRecords {
    DataFolderInfo dataFolder;
    PanelInfo panel;
    DigitPartsInfo digitParts;
    StopNameInfo chimei;
    SoundInfo sound;
    TicketPreviewInfo ticketPreview;
};
