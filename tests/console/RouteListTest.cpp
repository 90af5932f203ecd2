// The console's route list: the routes of the fare folder by number and ends in a menu beside the
// keypad, set through the keypad's reset, with the console's layout as it was.
#include "board/BacklightState.h"
#include "console/ConsoleWindow.h"
#include "console/RouteListButton.h"
#include "platform/Cp932.h"
#include "tests/support/Hy3Builder.h"
#include "ticket/PluginCache.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds the bytes of one fare file, with a record for each name in the order given. All records
// carry ticket number 1, so two routes differ only in their names and in how many they have. The
// names must be ones CP932 can hold, because the encoded result is taken without a check.
QByteArray route(std::initializer_list<const char16_t*> names)
{
    std::vector<Hy3Record> rs;
    for (const char16_t* n : names) {
        Hy3Record r;
        r.name = cp932::encode(QString::fromUtf16(n)).value();
        r.ticketNumber = 1;
        rs.push_back(r);
    }
    return hy3Bytes(rs);
}

class RouteListTest : public ::testing::Test {
protected:
    // The folder gets two routes the list can read and one file it cannot. A failed write here is
    // fatal, so the test body does not run against a half-filled folder.
    void SetUp() override
    {
        ASSERT_TRUE(writeBytes(m_dir.filePath(QStringLiteral("3.hy3")), route({u"駅前", u"本町", u"空港"})));
        ASSERT_TRUE(writeBytes(m_dir.filePath(QStringLiteral("12.hy3")), route({u"市役所", u"大学"})));
        // The length is passed because the second byte is zero; without it the array would end
        // after the first byte.
        ASSERT_TRUE(writeBytes(m_dir.filePath(QStringLiteral("5.hy3")), QByteArray("\x05\x00", 2)));
        // The list gets a function, not a path, so a test can change m_folder and have the next
        // refresh read the new one.
        list()->setFolderSource([this] { return m_folder; });
        QObject::connect(&m_console, &ConsoleWindow::routeSettingRequested,
            [this](const QString& r, const QString& s) { m_requests << r + u'/' + s; });
        m_console.show();
    }
    RouteListButton* list() const { return m_console.routeListButton(); }
    // Flattens the menu to one string per action so that order, separators and disabled entries
    // can be compared in one go: a separator becomes "--" and a disabled entry gets " (off)" after
    // its text.
    QStringList menuTexts() const
    {
        QStringList texts;
        for (QAction* a : list()->routeMenu()->actions())
            texts << (a->isSeparator() ? QStringLiteral("--") : a->text())
                    + (a->isEnabled() ? QString() : QStringLiteral(" (off)"));
        return texts;
    }

    QTemporaryDir m_dir;
    QString m_folder = m_dir.path();
    BacklightState m_backlight;
    ticket::PluginCache m_plugins;
    ConsoleWindow m_console {m_backlight, m_plugins};
    QStringList m_requests;
};

TEST_F(RouteListTest, TheMenuListsTheFolderAsItIsWhenItOpens)
{
    list()->refresh();
    // Routes sort by number, so 3 comes before 12, where sorting the file names as text would put
    // 12 first. A route's text joins its first and last names, so 本町 in the middle of route 3 does
    // not appear.
    EXPECT_EQ(menuTexts(),
        (QStringList {QStringLiteral("3 駅前→空港"), QStringLiteral("12 市役所→大学"), QStringLiteral("--"),
            QStringLiteral("読めない運賃データ 1 件 (off)")}));
    // The options point elsewhere: the next opening shows that folder.
    m_folder = m_dir.filePath(QStringLiteral("none"));
    list()->refresh();
    EXPECT_EQ(menuTexts(), QStringList {QStringLiteral("運賃データがありません (off)")});
    EXPECT_TRUE(m_requests.isEmpty());
}

TEST_F(RouteListTest, PickingARouteSetsItAsTheKeypadsResetDoes)
{
    auto* routeDisplay = m_console.findChild<QLabel*>(QStringLiteral("Label2(0)"));
    auto* sectionDisplay = m_console.findChild<QLabel*>(QStringLiteral("Label2(2)"));
    // Route 77 is not in the folder, so a 12 on the display afterwards can only come from the
    // menu, while section 2 must survive the pick.
    m_console.showKeypadEntry(QStringLiteral("77"), QStringLiteral("2"));
    list()->refresh();
    // Index 1 is the second route in number order, 12.
    list()->routeMenu()->actions().at(1)->trigger();
    EXPECT_EQ(m_requests, QStringList {QStringLiteral("12/2")});
    EXPECT_EQ(routeDisplay->text(), QStringLiteral("12"));
    EXPECT_EQ(sectionDisplay->text(), QStringLiteral("2"));
    // The keypad's own reset reads the same displays.
    m_console.findChild<QPushButton*>(QStringLiteral("Command1(1)"))->click();
    EXPECT_EQ(m_requests.last(), QStringLiteral("12/2"));
}

TEST_F(RouteListTest, TheButtonSitsInTheKeypadFrameClearOfItsControls)
{
    auto* keypad = m_console.findChild<QGroupBox*>(QStringLiteral("Frame1(1)"));
    ASSERT_EQ(list()->parentWidget(), keypad);
    EXPECT_EQ(list()->accessibleName(), QStringLiteral("系統一覧"));
    EXPECT_TRUE(keypad->rect().contains(list()->geometry()));
    // Only direct children are compared, since a widget's geometry is relative to its parent and
    // deeper children would be in other coordinates.
    for (QWidget* w : keypad->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == list()) continue;
        EXPECT_FALSE(w->geometry().intersects(list()->geometry())) << w->objectName().toStdString();
    }
    // The frame's fixed rectangle shows that room for the button was not made by moving or
    // enlarging the keypad.
    EXPECT_EQ(keypad->geometry(), QRect(4, 2, 131, 186));
}

} // namespace
