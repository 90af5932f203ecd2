#include "console/ConsoleKeys.h"

#include "widgets/WindowKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QShortcut>
#include <QWidget>

namespace {

// An open pop-up (the preview's menu) and a list box with the focus (the company list) have the
// keys to themselves. A list box's pop-up picks its item on Enter and gives the focus back to the
// list box before the key reaches the program's keys: it must not reset the route as well. A key
// typed into another window of the program (the route editor, a dialog) is that window's.
bool keysTakenElsewhere()
{
    return QApplication::activePopupWidget() != nullptr
        || qobject_cast<QComboBox*>(QApplication::focusWidget()) != nullptr
        || !windowkeys::programKeysApply();
}

} // namespace

namespace consolekeys {

QList<ControlHelp> controlHelp()
{
    QList<ControlHelp> help;
    for (int d = 0; d <= 9; ++d) {
        help.append({QStringLiteral("CommandButton1(%1)").arg(d),
            QStringLiteral("キーパッドの数字 %1 を入れます").arg(d), QString::number(d)});
    }
    help.append({QStringLiteral("CommandButton1(10)"), QStringLiteral("続く数字を系統番号として入れます"),
        QStringLiteral("/")});
    help.append({QStringLiteral("CommandButton1(11)"), QStringLiteral("続く数字を区間番号として入れます"),
        QStringLiteral("*")});
    help.append({QStringLiteral("Command1(0)"), QStringLiteral("一覧で選んだ系統と区間で運賃表示を始めます"),
        QStringLiteral("Enter")});
    help.append({QStringLiteral("Command1(1)"),
        QStringLiteral("キーパッドで入れた系統と区間で運賃表示を始めます"), QStringLiteral("Enter")});
    help.append({QStringLiteral("Command2(0)"), QStringLiteral("運賃表示を前の停留所に戻します"),
        QStringLiteral("Page Up")});
    help.append({QStringLiteral("Command2(1)"), QStringLiteral("運賃表示を次の停留所に進めます"),
        QStringLiteral("Page Down")});
    help.append(
        {QStringLiteral("cmdTapeNext"), QStringLiteral("次の案内放送を流します"), QStringLiteral("→")});
    help.append(
        {QStringLiteral("cmdTapeBack"), QStringLiteral("前の案内放送を流します"), QStringLiteral("←")});
    help.append({QStringLiteral("cmdTapeStop"), QStringLiteral("案内放送を止めます"), QString()});
    help.append({QStringLiteral("cmdTapeSet"), QStringLiteral("案内放送の声を調整します"), QString()});
    help.append({QStringLiteral("Check1"),
        QStringLiteral("運賃表示器の表示を消します。もう一度押すと戻ります"), QString()});
    help.append({QStringLiteral("Option4(0)"), QStringLiteral("バックライトを消します"), QString()});
    help.append({QStringLiteral("Option4(1)"), QStringLiteral("バックライトを点灯 1 にします"), QString()});
    help.append({QStringLiteral("Option4(2)"), QStringLiteral("バックライトを点灯 2 にします"), QString()});
    help.append({QStringLiteral("Check4"), QStringLiteral("整理券プレビューを開閉します"), QString()});
    help.append({QStringLiteral("Command4"), QStringLiteral("設定画面を開きます"), QString()});
    help.append({QStringLiteral("Command8"), QStringLiteral("バージョン情報を表示します"), QString()});
    help.append({QStringLiteral("Frame1(0)"),
        QStringLiteral("系統と区間を数字の一覧で選びます。ダブルクリックでキーパッドに切り替えます"),
        QStringLiteral("+")});
    help.append({QStringLiteral("Frame1(1)"),
        QStringLiteral("系統と区間をキーパッドで入れます。ダブルクリックで一覧に切り替えます"),
        QStringLiteral("+")});
    help.append({QStringLiteral("Label2(0)"), QStringLiteral("キーパッドで入れた系統番号"), QString()});
    help.append({QStringLiteral("Label2(2)"), QStringLiteral("キーパッドで入れた区間番号"), QString()});
    for (int i = 0; i < 5; ++i) {
        help.append({QStringLiteral("List2(%1)").arg(i),
            QStringLiteral("系統番号の上から %1 桁目").arg(i + 1), QString()});
    }
    for (int i = 0; i < 3; ++i) {
        help.append({QStringLiteral("List3(%1)").arg(i),
            QStringLiteral("区間番号の上から %1 桁目").arg(i + 1), QString()});
    }
    // The sliders move by one on an arrow and by a page on Ctrl and an arrow.
    const QString sliderKeys = QStringLiteral("← / →、大きく Ctrl+← / Ctrl+→");
    help.append({QStringLiteral("HScroll1(0)"), QStringLiteral("停留所名のスクロール速度（大きいほど速い）"),
        sliderKeys});
    help.append({QStringLiteral("HScroll1(1)"),
        QStringLiteral("停留所名のスクロールが始まるまでの間隔（ミリ秒）"), sliderKeys});
    help.append({QStringLiteral("Check2"), QStringLiteral("運賃を深夜料金（2 倍）で表示します"), QString()});
    help.append({QStringLiteral("Combo1"), QStringLiteral("整理券に印刷する会社"), QString()});
    return help;
}

QString toolTip(const QString& meaning, const QString& keyName)
{
    if (keyName.isEmpty()) return meaning;
    // Both texts go in with one arg() call, so a "%" sequence inside the meaning is not taken for
    // a placeholder.
    return QStringLiteral("%1（キー: %2）").arg(meaning, keyName);
}

void describeControls(QWidget* console)
{
    for (const ControlHelp& h : controlHelp()) {
        // The search goes through nested children too, which is needed because many controls sit
        // inside frames. A name without a widget is skipped.
        auto* w = console->findChild<QWidget*>(h.name);
        if (w == nullptr) continue;
        // An entry frame's tool tip would show over each of its lists, and the drawer button
        // sets its own by its state: they tell their meaning (and key) in the description only.
        if (h.name.startsWith(QLatin1String("Frame1(")) || h.name == QLatin1String("Check4")) {
            w->setAccessibleDescription(toolTip(h.meaning, h.keyName));
            continue;
        }
        // This replaces any description set earlier, such as the object names the console window
        // puts on its reset buttons.
        w->setAccessibleDescription(h.meaning);
        w->setToolTip(toolTip(h.meaning, h.keyName));
    }
}

// The order of buttons decides which one wins when several could be clicked. The pointers are
// copied into the handler, so the buttons must live as long as the shortcut, which owner deletes.
QShortcut* bindKey(QWidget* owner, const QKeySequence& key, const QList<QAbstractButton*>& buttons)
{
    auto* shortcut = new QShortcut(key, owner);
    shortcut->setContext(Qt::ApplicationShortcut);
    // Holding the key down gives one click, not a stream of them.
    shortcut->setAutoRepeat(false);
    QObject::connect(shortcut, &QShortcut::activated, owner, [buttons] {
        if (keysTakenElsewhere()) return;
        for (QAbstractButton* b : buttons) {
            // Both tests take the parents into account: a button in a hidden or disabled frame
            // fails even if its own flags are set. The loop ends at the first click, so one press
            // never works two buttons.
            if (b->isEnabled() && b->isVisible()) {
                b->click();
                return;
            }
        }
    });
    return shortcut;
}

QShortcut* bindKey(QWidget* owner, const QKeySequence& key, const std::function<void()>& action)
{
    auto* shortcut = new QShortcut(key, owner);
    shortcut->setContext(Qt::ApplicationShortcut);
    shortcut->setAutoRepeat(false);
    // Here only the enabled state of owner counts, not whether it is visible. The action is called
    // without a test for being empty, so it must hold a function.
    QObject::connect(shortcut, &QShortcut::activated, owner, [owner, action] {
        if (owner->isEnabled() && !keysTakenElsewhere()) action();
    });
    return shortcut;
}

} // namespace consolekeys
