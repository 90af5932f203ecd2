/*
 * Keeps the console's design in one constant table and applies its rows to widgets that are
 * created elsewhere. A caller finds a row through control() or walks all of them through
 * controls(); placeWidget then sets name, geometry, texts, font and alignment, and hands over to
 * applyLook for colours and frames. Nothing here creates or owns a widget. The object names set
 * from the table are also what other code can search for with findChild, so renaming a row affects
 * such lookups too.
 */
#include "console/ConsoleLayout.h"

#include "platform/Colour.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QString>
#include <QWidget>
#include <array>
#include <cassert>

namespace consolelayout {

namespace {

// Places in pixels within the parent; the keypad keys stand 30 px apart in rows 28 px apart, the
// digit lists 14 px apart, the backlight buttons 69 px apart.
const Control kControls[] = {
    {"frmCtl", {}, "集中操作盤", nullptr, kCaptionPixels, Look::Console, {}},
    // The entry frames lie on top of each other; the one in front covers the other.
    // The digit lists' frame.
    {"Frame1(0)", {4, 2, 131, 186}, "系統設定", nullptr, 0, Look::EntryFrame, {}},
    {"", {6, 16, 70, 16}, "系　統", nullptr, 0, Look::Plain, Qt::AlignCenter},
    {"", {84, 16, 42, 16}, "区間", nullptr, 0, Look::Plain, Qt::AlignCenter},
    {"List2(0)", {6, 34, 14, 122}, nullptr, "系統番号 1 桁目", kSmallCaptionPixels, Look::Plain, {}},
    {"List2(1)", {20, 34, 14, 122}, nullptr, "系統番号 2 桁目", kSmallCaptionPixels, Look::Plain, {}},
    {"List2(2)", {34, 34, 14, 122}, nullptr, "系統番号 3 桁目", kSmallCaptionPixels, Look::Plain, {}},
    {"List2(3)", {48, 34, 14, 122}, nullptr, "系統番号 4 桁目", kSmallCaptionPixels, Look::Plain, {}},
    {"List2(4)", {62, 34, 14, 122}, nullptr, "系統番号 5 桁目", kSmallCaptionPixels, Look::Plain, {}},
    {"List3(0)", {84, 34, 14, 122}, nullptr, "区間番号 1 桁目", kSmallCaptionPixels, Look::Plain, {}},
    {"List3(1)", {98, 34, 14, 122}, nullptr, "区間番号 2 桁目", kSmallCaptionPixels, Look::Plain, {}},
    {"List3(2)", {112, 34, 14, 122}, nullptr, "区間番号 3 桁目", kSmallCaptionPixels, Look::Plain, {}},
    {"Command1(0)", {6, 158, 119, 22}, "リセット", nullptr, 0, Look::Plain, {}},
    // The keypad's frame: its two displays, the keys in three rows (1 2 3 系統 / 4 5 6 区間 /
    // 7 8 9 0), the route list and the reset.
    {"Frame1(1)", {4, 2, 131, 186}, "系統設定", nullptr, 0, Look::EntryFrame, {}},
    {"Label2(0)", {6, 20, 64, 20}, "", "入力した系統番号", kDisplayPixels, Look::KeypadDisplay,
        Qt::AlignRight | Qt::AlignVCenter},
    {"Label2(1)", {70, 20, 12, 20}, "-", "区切り", 0, Look::Plain, Qt::AlignCenter},
    {"Label2(2)", {82, 20, 42, 20}, "", "入力した区間番号", kDisplayPixels, Look::KeypadDisplay,
        Qt::AlignRight | Qt::AlignVCenter},
    {"CommandButton1(1)", {6, 46, 30, 27}, "1", nullptr, 0, Look::Plain, {}},
    {"CommandButton1(2)", {36, 46, 30, 27}, "2", nullptr, 0, Look::Plain, {}},
    {"CommandButton1(3)", {66, 46, 30, 27}, "3", nullptr, 0, Look::Plain, {}},
    {"CommandButton1(10)", {96, 46, 30, 27}, "系統", nullptr, kSmallCaptionPixels, Look::Plain, {}},
    {"CommandButton1(4)", {6, 74, 30, 27}, "4", nullptr, 0, Look::Plain, {}},
    {"CommandButton1(5)", {36, 74, 30, 27}, "5", nullptr, 0, Look::Plain, {}},
    {"CommandButton1(6)", {66, 74, 30, 27}, "6", nullptr, 0, Look::Plain, {}},
    {"CommandButton1(11)", {96, 74, 30, 27}, "区間", nullptr, kSmallCaptionPixels, Look::Plain, {}},
    {"CommandButton1(7)", {6, 102, 30, 27}, "7", nullptr, 0, Look::Plain, {}},
    {"CommandButton1(8)", {36, 102, 30, 27}, "8", nullptr, 0, Look::Plain, {}},
    {"CommandButton1(9)", {66, 102, 30, 27}, "9", nullptr, 0, Look::Plain, {}},
    {"CommandButton1(0)", {96, 102, 30, 27}, "0", nullptr, 0, Look::Plain, {}},
    {"cmdRouteList", {6, 131, 119, 24}, nullptr, nullptr, kSmallCaptionPixels, Look::Plain, {}},
    {"Command1(1)", {6, 158, 119, 22}, "リセット", nullptr, 0, Look::Plain, {}},
    // Stepping, display clear and the backlight.
    {"Command2(0)", {139, 6, 70, 34}, "データ戻し", nullptr, 0, Look::Plain, {}},
    {"Command2(1)", {212, 6, 70, 34}, "データ送り", nullptr, 0, Look::Plain, {}},
    {"Check1", {285, 6, 70, 34}, "表示消去", nullptr, 0, Look::Plain, {}},
    {"Frame3", {139, 42, 216, 40}, "バックライト", nullptr, 0, Look::Plain, {}},
    {"Option4(0)", {6, 15, 66, 21}, "OFF", nullptr, 0, Look::Plain, {}},
    {"Option4(1)", {75, 15, 66, 21}, "ON1", nullptr, 0, Look::Plain, {}},
    {"Option4(2)", {144, 15, 66, 21}, "ON2", nullptr, 0, Look::Plain, {}},
    // The announcement frame at its design place and size (twips / 15: 2085, 1260, 1290, 1275;
    // its buttons 75 or 660, 225 or 930, 585 or 570 wide, 690 or 300 high).
    {"grpQ_Tape", {139, 84, 86, 85}, "音合使用不可", "案内放送", 0, Look::AnnouncementFrame, {}},
    {"cmdTapeBack", {5, 15, 39, 46}, "戻し", nullptr, 0, Look::GreenAnnouncementButton, {}},
    {"cmdTapeNext", {44, 15, 38, 46}, "送り", nullptr, 0, Look::GreenAnnouncementButton, {}},
    {"cmdTapeStop", {5, 62, 39, 20}, "■", nullptr, 0, Look::AnnouncementButton, {}},
    {"cmdTapeSet", {44, 62, 38, 20}, "調整", nullptr, 0, Look::AnnouncementButton, {}},
    // The options, the version and the drawer's button (its caption follows the drawer).
    {"Command4", {229, 88, 126, 24}, "設定...", nullptr, 0, Look::Plain, {}},
    {"Command8", {229, 116, 126, 24}, "ﾊﾞｰｼﾞｮﾝ", nullptr, 0, Look::Plain, {}},
    {"Check4", {229, 144, 126, 25}, ">>", nullptr, 0, Look::Plain, {}},
    // The sign's scroll and the late-night fare.
    {"Frame6", {4, 190, 351, 68}, nullptr, "停留所名のスクロール", 0, Look::Plain, {}},
    {"", {6, 6, 66, 18}, "ｽｸﾛｰﾙ速度", nullptr, 0, Look::Plain, Qt::AlignLeft | Qt::AlignVCenter},
    {"HScroll1(0)", {74, 7, 220, 16}, nullptr, "スクロール速度", 0, Look::DarkArrows, {}},
    {"Label1(0)", {298, 6, 46, 18}, "1", "スクロール速度の値", 0, Look::Plain,
        Qt::AlignRight | Qt::AlignVCenter},
    {"", {6, 26, 66, 18}, "ｽｸﾛｰﾙ間隔", nullptr, 0, Look::Plain, Qt::AlignLeft | Qt::AlignVCenter},
    {"HScroll1(1)", {74, 27, 220, 16}, nullptr, "スクロール間隔", 0, Look::DarkArrows, {}},
    {"Label1(1)", {298, 26, 46, 18}, "0", "スクロール間隔の値", 0, Look::Plain,
        Qt::AlignRight | Qt::AlignVCenter},
    {"Check2", {6, 46, 120, 18}, "深夜料金", nullptr, 0, Look::Plain, {}},
    // The ticket drawer, beyond the narrow console's right edge (359 px, 5385 twips).
    {"ticketDrawer", {359, 0, 241, 262}, nullptr, nullptr, 0, Look::Plain, {}},
    {"Label4", {6, 6, 230, 16}, "整理券プレビュー", nullptr, 0, Look::Plain,
        Qt::AlignLeft | Qt::AlignVCenter},
    {"Combo1", {6, 24, 230, 22}, nullptr, "会社", 0, Look::Plain, {}},
    {"previewView", {6, 50, 230, 208}, nullptr, "整理券プレビュー", 0, Look::PreviewView, {}},
    {"picSeirikenPrev", {0, 0, 230, 200}, nullptr, "整理券の見本", 0, Look::PreviewBox,
        Qt::AlignLeft | Qt::AlignTop},
};

// The console writes white on black, which would draw a scroll bar's arrows white on its light
// arrow buttons: they get dark arrows (grey when disabled).
void darkArrows(QWidget* bar)
{
    // Starts from the bar's current palette, so the roles not named below, such as the light
    // button face, stay as they are.
    QPalette p = bar->palette();
    // Active and Inactive are set alike, so the arrows do not change when the window loses the
    // focus. Disabled gets its own grey below.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::WindowText, Qt::black);
        p.setColor(group, QPalette::ButtonText, Qt::black);
    }
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    bar->setPalette(p);
}

// Black captions while the button can be pressed; a disabled one (and every button of the
// disabled frame) keeps its face colour but greys its caption, so it does not look pressable.
void announcementButton(QWidget* b, bool green)
{
    QPalette p = b->palette();
    // The disabled group is left out here and set apart below; setting the role without a group
    // would paint the disabled caption black as well.
    for (auto group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    // Set without a group, so the green face holds for the active, inactive and disabled button
    // alike. Without the flag the face colour is not touched.
    if (green) p.setColor(QPalette::Button, colorFromBgr(0x0000C000));
    b->setPalette(p);
}

// Changes only the listed roles and keeps the rest of the widget's palette. Each colour goes to
// all three colour groups, so a widget coloured here looks the same when disabled, unlike the
// buttons and scroll bars above, which grey their text.
void setColours(QWidget* w, std::initializer_list<std::pair<QPalette::ColorRole, QColor>> colours)
{
    QPalette p = w->palette();
    for (const auto& [role, colour] : colours)
        p.setColor(role, colour);
    w->setPalette(p);
}

// Qt has no common setter for captions, so the widget's type picks the call and the first match
// wins. The window title is the last resort and needs a top-level widget: a plain child widget
// with a caption shows none, though placeWidget can still use the caption as its accessible name.
void setCaption(QWidget* w, const QString& text)
{
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else if (auto* frame = qobject_cast<QGroupBox*>(w))
        frame->setTitle(text);
    else if (w->isWindow())
        w->setWindowTitle(text);
}

} // namespace

// The span views the static table, so it stays valid for the whole run and the caller has nothing
// to free.
std::span<const Control> controls()
{
    return kControls;
}

// Looks a row up by object name first, and by caption only among rows without a name. The caption
// 区間 is on both an unnamed heading and the key CommandButton1(11): asking for 区間 gives the
// heading, while the key is reached only by its name. Captions of unnamed rows therefore have to
// differ from each other, or the first one in the table is returned.
const Control& control(const QString& nameOrCaption)
{
    for (const Control& row : kControls) {
        if (nameOrCaption == QLatin1String(row.name)) return row;
    }
    // A second full pass, so that a name anywhere in the table goes before a caption, whatever the
    // order of the rows.
    for (const Control& row : kControls) {
        if (row.name[0] == '\0' && row.caption && nameOrCaption == QString::fromUtf8(row.caption)) return row;
    }
    // The negated literal is always false, so an unknown name stops a debug build here. With
    // NDEBUG the assert is gone and the first row, the console's own, is returned to keep the
    // reference valid.
    assert(!"a control the console's layout does not hold");
    return kControls[0];
}

// Applies one row to a widget and returns the same widget. Fields left null, zero or default in
// the row leave the matching property alone, so a row states only what differs from the widget's
// own defaults. The rectangle is relative to the parent, so the widget needs its right parent
// before this call.
QWidget* placeWidget(QWidget* w, const Control& row)
{
    if (row.name[0] != '\0') w->setObjectName(QLatin1String(row.name));
    // A default QRect has no width and no height and counts as null: frmCtl has such a rectangle
    // and keeps the size it gets elsewhere.
    if (!row.rect.isNull()) w->setGeometry(row.rect);
    if (row.caption) setCaption(w, QString::fromUtf8(row.caption));
    // The special name goes before the caption: cmdTapeStop has only its caption and is announced
    // by it, while List2(0) has no caption and needs its own name. With neither, as for
    // cmdRouteList, the accessible name is not touched.
    if (const char* name = row.accessibleName ? row.accessibleName : row.caption)
        w->setAccessibleName(QString::fromUtf8(name));
    if (row.fontPixels > 0) {
        QFont font; // only the size is set: the face follows the application's
        font.setPixelSize(row.fontPixels);
        // Bold is set inside the size branch, so a KeypadDisplay row needs a font size above zero
        // to become bold.
        if (row.look == Look::KeypadDisplay) font.setBold(true);
        w->setFont(font);
    }
    if (row.align != Qt::Alignment()) {
        // Only labels take the alignment; on any other widget the row's value has no effect.
        if (auto* label = qobject_cast<QLabel*>(w)) label->setAlignment(row.align);
    }
    applyLook(w, row.look);
    return w;
}

// Turns a look into palette, background and frame settings. Child widgets inherit palette colours
// they do not set themselves, so the white on black of Console reaches the controls inside it, and
// several other looks exist to override it. Plain adds nothing and leaves a widget with what it
// inherits.
void applyLook(QWidget* w, Look look)
{
    switch (look) {
    case Look::Plain:
        break;
    case Look::Console:
        w->setAutoFillBackground(true);
        setColours(w, {{QPalette::Window, Qt::black}, {QPalette::WindowText, Qt::white}});
        break;
    case Look::EntryFrame:
        // Both entry frames have the rectangle 4, 2, 131, 186. Qt does not fill a child's
        // background by default, so without this the frame behind would show through the one in
        // front.
        w->setAutoFillBackground(true);
        break;
    case Look::KeypadDisplay:
        w->setAutoFillBackground(true);
        setColours(w,
            {{QPalette::Window, QColor(0x20, 0x20, 0x20)}, {QPalette::WindowText, QColor(0xFF, 0xB0, 0x30)}});
        // A QLabel is a QFrame too, so the keypad's displays get the sunken border if they are
        // labels; other widgets get only the colours.
        if (auto* frame = qobject_cast<QFrame*>(w)) frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    case Look::AnnouncementFrame:
        w->setAutoFillBackground(true);
        setColours(w,
            {{QPalette::Window, colorFromBgr(0x00969696)}, {QPalette::WindowText, colorFromBgr(0x0000FFFF)}});
        break;
    case Look::AnnouncementButton:
    case Look::GreenAnnouncementButton:
        announcementButton(w, look == Look::GreenAnnouncementButton);
        break;
    case Look::DarkArrows:
        darkArrows(w);
        break;
    case Look::PreviewView:
        if (auto* view = qobject_cast<QAbstractScrollArea*>(w)) {
            view->setFrameShape(QFrame::NoFrame);
            QPalette p = view->palette();
            p.setColor(QPalette::Window, Qt::black);
            view->setPalette(p);
            // A scroll area shows its content in a separate viewport widget, so the black
            // background is given to that as well as to the view.
            view->viewport()->setPalette(p);
            // The view's own scroll bars have no rows in the table, so they get their dark arrows
            // here rather than through Look::DarkArrows.
            darkArrows(view->horizontalScrollBar());
            darkArrows(view->verticalScrollBar());
        }
        break;
    case Look::PreviewBox:
        w->setAutoFillBackground(true);
        setColours(w, {{QPalette::Window, Qt::white}});
        break;
    }
}

} // namespace consolelayout
