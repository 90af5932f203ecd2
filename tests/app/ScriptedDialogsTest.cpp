// A scripted run's boxes: each message and question is said on the run's messages and nothing is
// shown; a question is answered so that nothing is written or lost, every picker is cancelled.
#include "app/ScriptedDialogs.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

TEST(ScriptedDialogsTest, MessagesAndQuestionsAreSaidAndAnsweredWithoutABox)
{
    QStringList said;
    ScriptedDialogs dialogs(
        [&said](const QString& title, const QString& text) { said << title + u'|' + text; });
    dialogs.message(nullptr, QStringLiteral("指定した系統のデータがありません"));
    EXPECT_FALSE(
        dialogs.ask(nullptr, QStringLiteral("GTFS-JP 取り込み"), QStringLiteral("置き換えますか？"), true));
    EXPECT_EQ(dialogs.askSave(nullptr, QStringLiteral("路線エディタ"), QStringLiteral("保存しますか？")),
        IDialogs::SaveAnswer::Cancel);
    EXPECT_EQ(said,
        (QStringList {QStringLiteral("ミモザ|指定した系統のデータがありません"),
            QStringLiteral("GTFS-JP 取り込み|置き換えますか？"),
            QStringLiteral("路線エディタ|保存しますか？")}));

    qint32 colour = 0x123456;
    std::array<qint32, 17> custom {};
    EXPECT_EQ(dialogs.chooseColour(nullptr, colour, custom), 0);
    EXPECT_EQ(colour, 0x123456);
    EXPECT_TRUE(dialogs.chooseFile(nullptr, QString(), QString(), QString()).isEmpty());
    EXPECT_TRUE(dialogs.chooseFolder(nullptr, QString(), QString()).isEmpty());
    DateRecord date {};
    EXPECT_EQ(dialogs.chooseDate(nullptr, date), 0);
    EXPECT_EQ(said.size(), 3); // the pickers say nothing
}

} // namespace
