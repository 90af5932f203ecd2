#pragma once
// The option store: every setting of the options dialog, named after its control and held in
// the form the settings file stores it (check box 0/1, option button -1 selected / 0 not,
// list index -1 for none or 0-based, colour 0x00BBGGRR, text). The dialog edits it live and
// every part of the program reads it at the moment of use; nothing copies it.
//
// Option groups: Option3 {0,1} {7,6} {3,2} {4,5}; Option2 {0,1} {2,3}; Option6, Option7 and
// Option4 one group each. After a complete edit exactly one button of a group holds -1.

#include <QObject>
#include <QString>
#include <array>

class OptionStore : public QObject {
    Q_OBJECT
public:
    static constexpr qint16 kSelected = -1;
    static constexpr qint16 kNotSelected = 0;

    // Page "運賃データと放送用データ"
    std::array<QString, 2> Text2; // [0] fare-data folder, [1] announcement folder

    // Page "パネルと整理券番号表示"
    qint16 Check1 = 1;                                        // label row shown
    std::array<qint32, 3> Command5{0x0080FF80, 0x0080FF80, 0x0080FF80}; // label colours OFF/ON1/ON2
    qint16 Combo2 = 0;                                        // numbering scheme
    qint16 Check2 = 0;                                        // zero-pad one-digit numbers
    // {0,1}: built-in for all / per state; {7,6} OFF built-in/user; {3,2} ON1; {4,5} ON2
    std::array<qint16, 8> Option3{kSelected, kNotSelected, kNotSelected, kSelected,
                                  kSelected, kNotSelected, kNotSelected, kSelected};
    std::array<QString, 3> txtSelectPanel; // picture files OFF/ON1/ON2

    // Page "デジタル部品と情報用数字"
    std::array<qint32, 3> Command8{0x00808080, 0x00969696, 0x0072D2F8}; // back, unlit, lit
    std::array<qint16, 5> Check3{0, 0, 0, 0, 0}; // [0] stop order [1] ticket no. [2] route [3] column [4] count from 0
    std::array<qint16, 5> Combo4{0, 0, 0, 0, 0}; // [0..3] slot lists (0-based: slot-1), [4] data column (0-based)

    // Page "停名の設定"
    std::array<qint32, 3> Command9{0x00808080, 0x0000FFFF, 0x0000FFFF}; // back, name colour, "次は" colour
    qint16 Combo3 = -1; // name font option -> fontMode
    qint16 Check4 = 0;  // name bold
    qint16 Combo6 = -1; // "次は" display option -> prefixMode
    qint16 Combo5 = -1; // "次は" font option -> prefixFontMode
    qint16 Check5 = 0;  // "次は" bold

    // Page "サウンド"
    // [0] route setting, [1] reset/keys, [3] fixed pre-announcement, [4..6] by flag 1..3,
    // [7] fixed stepping, [8..10] by column value 1..3; [2] is unused.
    std::array<QString, 11> txtSelectSound;
    std::array<qint16, 2> Option6{kNotSelected, kSelected}; // stepping sound sync / async
    // [0] stepping fixed, [1] stepping by column, [2] pre-announcement fixed, [3] by flag
    std::array<qint16, 4> Option2{kSelected, kNotSelected, kSelected, kNotSelected};
    qint16 Combo1 = 0;                                      // data column of the stepping rule (0-based)
    std::array<qint16, 2> Option7{kSelected, kNotSelected}; // pre-announcement sync / async

    // Page "整理券プレビュー"
    qint16 chkUseSeiriPrev = 0;
    QString txtSeiriPlgDir;
    std::array<qint16, 3> Option4{kSelected, kNotSelected, kNotSelected}; // date: system each print / at route setting / fixed
    QString Label10; // fixed date "yyyy/mm/dd"; the dialog sets today's date when it is created

    // Custom colours of the colour picker, kept across runs.
    std::array<qint32, 17> CustColors{};

    static bool isSelected(qint16 option) { return option != 0; }

signals:
    // Emitted by whoever changes values from code in bulk (the settings reader), so an open
    // editor can show them and re-run its enabling rules.
    void changed();
};
