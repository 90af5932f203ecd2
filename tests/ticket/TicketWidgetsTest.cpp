// What a plug-in file fills into widgets: the notes box and the company list.

#include "ticket/TicketWidgets.h"
#include "tests/support/PluginFixture.h"
#include "ticket/PluginCache.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(TicketWidgets, WritesNotesAndAddsCompanyNames)
{
    PluginFiles files;
    const QString path = files.write(
        u"companies.4RI"_s, pluginJson(R"("companies":["甲","乙","丙"],"notes":"注意\n二行目",)"));
    ticket::PluginCache plugins;
    QPlainTextEdit box;
    // The old text shows that a fill replaces the box's contents and does not append to them.
    box.setPlainText(u"old"_s);
    EXPECT_NE(ticket::fillPluginComment(plugins, path, &box), 0);
    EXPECT_EQ(box.toPlainText(), u"注意\n二行目"_s);

    QComboBox list;
    // The item already there keeps index 0, so the three names land at 1 to 3.
    list.addItem(u"既存"_s);
    EXPECT_NE(ticket::fillCompanyList(plugins, path, &list), 0);
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.itemText(1), u"甲"_s);
    EXPECT_EQ(list.itemText(3), u"丙"_s);

    EXPECT_EQ(ticket::fillCompanyList(plugins, path, nullptr), 0);
    // A file holding just "[]" makes the call return 0, and the box keeps the notes from the
    // earlier fill.
    EXPECT_EQ(ticket::fillPluginComment(plugins, files.write(u"bad.4RI"_s, "[]"), &box), 0);
    EXPECT_EQ(box.toPlainText(), u"注意\n二行目"_s);
}
