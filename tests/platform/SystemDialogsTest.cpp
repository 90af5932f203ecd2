// The system's boxes as an operator sees them: a message with only OK, and the question about
// unsaved changes with its three buttons, each answer told back.
#include "platform/SystemDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// What the box showed.
struct Shown {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QWidget* parent = nullptr;
};

// Answers the next modal box with which, keeping what it showed.
void answerNextBox(QMessageBox::StandardButton which, Shown* shown)
{
    QTimer::singleShot(0, [which, shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown->title = box->windowTitle();
        shown->text = box->text();
        shown->icon = box->icon();
        shown->buttons = box->standardButtons();
        shown->defaultButton
            = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
        shown->parent = box->parentWidget();
        box->button(which)->click();
    });
}

TEST(SystemDialogsTest, AMessageHasOnlyOkNoIconAndTheProgramTitle)
{
    QWidget console;
    SystemDialogs dialogs(&console);
    Shown shown;
    shown.icon = QMessageBox::Critical;
    answerNextBox(QMessageBox::Ok, &shown);
    dialogs.message(&console, QStringLiteral("指定した系統のデータがありません..."));
    EXPECT_EQ(shown.title, QStringLiteral("ミモザ"));
    EXPECT_EQ(shown.text, QStringLiteral("指定した系統のデータがありません..."));
    EXPECT_EQ(shown.icon, QMessageBox::NoIcon);
    EXPECT_EQ(shown.buttons, QMessageBox::Ok);
    EXPECT_EQ(shown.parent, &console);
}

// A message's CR LF line ends reach the box as they are, or as LF alone where the dialogs were
// made so (the settings file's box, which has no owner either).
TEST(SystemDialogsTest, AMessagesLineEndsAreShownAsTheDialogsWereMadeTo)
{
    const QString text = QStringLiteral("エラー Code:75\r\n内容:設定ファイルを書き込めません。");
    struct Case {
        SystemDialogs::LineEnds lineEnds;
        QString shownText;
    };
    const Case cases[] = {
        {SystemDialogs::LineEnds::AsGiven, text},
        {SystemDialogs::LineEnds::CrLfAsLf,
            QStringLiteral("エラー Code:75\n内容:設定ファイルを書き込めません。")},
    };
    for (const Case& c : cases) {
        SystemDialogs dialogs(nullptr, c.lineEnds);
        Shown shown;
        answerNextBox(QMessageBox::Ok, &shown);
        dialogs.message(nullptr, text);
        EXPECT_EQ(shown.text, c.shownText);
        EXPECT_EQ(shown.title, QStringLiteral("ミモザ"));
        EXPECT_EQ(shown.parent, nullptr);
    }
}

TEST(SystemDialogsTest, TheQuestionAboutUnsavedChangesOffersSaveDiscardAndCancel)
{
    struct Case {
        QMessageBox::StandardButton clicked;
        IDialogs::SaveAnswer answer;
    };
    const Case cases[] = {
        {QMessageBox::Save, IDialogs::SaveAnswer::Save},
        {QMessageBox::Discard, IDialogs::SaveAnswer::Discard},
        {QMessageBox::Cancel, IDialogs::SaveAnswer::Cancel},
    };
    QWidget fallback;
    QWidget editor;
    SystemDialogs dialogs(&fallback);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.clicked));
        Shown shown;
        answerNextBox(c.clicked, &shown);
        EXPECT_EQ(dialogs.askSave(&editor, QStringLiteral("路線エディタ"),
                      QStringLiteral("系統 5 の変更はまだ保存されていません。保存しますか？")),
            c.answer);
        EXPECT_EQ(shown.title, QStringLiteral("路線エディタ"));
        EXPECT_EQ(shown.text, QStringLiteral("系統 5 の変更はまだ保存されていません。保存しますか？"));
        EXPECT_EQ(shown.icon, QMessageBox::Warning);
        EXPECT_EQ(shown.buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        EXPECT_EQ(shown.defaultButton, QMessageBox::Save);
        EXPECT_EQ(shown.parent, &editor);
    }
    // Asked without an owner: over the default window.
    Shown shown;
    answerNextBox(QMessageBox::Cancel, &shown);
    EXPECT_EQ(dialogs.askSave(nullptr, QStringLiteral("路線エディタ"), QStringLiteral("?")),
        IDialogs::SaveAnswer::Cancel);
    EXPECT_EQ(shown.parent, &fallback);
}

} // namespace
