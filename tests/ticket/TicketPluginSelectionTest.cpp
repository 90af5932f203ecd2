// The selected ticket plug-in: what a select keeps, when it says so, and the operator's choice
// that drops the company names shown.
#include "ticket/TicketPluginSelection.h"

#include "tests/support/PluginFixture.h"
#include "ticket/PluginCache.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Runs select() and choose() against a real cache and real files, and counts the two signals they
// send. A successful load sends changed, a failed one keeps the earlier selection, and choose()
// also sends companiesDropped whatever comes of it. Each test gets a fresh fixture, so both
// counters start at zero.
struct SelectionFixture : ::testing::Test {
    PluginFiles files;
    ticket::PluginCache plugins;
    // Built from plugins, which must stay declared above it: members are constructed in order of
    // declaration and destroyed in reverse.
    TicketPluginSelection selection {plugins};
    int changed = 0;
    int dropped = 0;
    void SetUp() override
    {
        QObject::connect(&selection, &TicketPluginSelection::changed, [this] { ++changed; });
        QObject::connect(&selection, &TicketPluginSelection::companiesDropped, [this] { ++dropped; });
    }
};

TEST_F(SelectionFixture, ALoadedPluginIsHeldWithItsDescriptionAndCompanies)
{
    EXPECT_EQ(selection.result(), TicketPluginSelection::Result::NothingSelected);
    EXPECT_FALSE(selection.hasPlugin());
    const QString path = files.write(
        u"two.4RI"_s, pluginJson(R"("companies":["甲交通","乙交通"],"notes":"二社",)", "[]", 120, 240));
    EXPECT_TRUE(selection.select(path));
    EXPECT_EQ(selection.result(), TicketPluginSelection::Result::Loaded);
    EXPECT_EQ(selection.path(), path);
    EXPECT_EQ(selection.info().width, 120);
    EXPECT_EQ(selection.info().height, 240);
    EXPECT_EQ(selection.info().switchableCompanies, 2);
    EXPECT_EQ(selection.notes(), u"二社"_s);
    EXPECT_EQ(selection.companies(), QStringList({u"甲交通"_s, u"乙交通"_s}));
    EXPECT_EQ(changed, 1);
    // A plain select never asks for the shown names to be dropped; only choose() does.
    EXPECT_EQ(dropped, 0);

    // The same file again is a load again: its names are added once more by those who follow.
    EXPECT_TRUE(selection.select(path));
    EXPECT_EQ(changed, 2);
}

TEST_F(SelectionFixture, AnEmptyPathOrARejectedFileKeepsWhatWasSelectedAndSaysWhy)
{
    const QString good = files.write(u"good.4RI"_s, pluginJson(R"("notes":"良い",)"));
    // This load accounts for the single changed signal expected at the end, so the three failures
    // below must add none.
    ASSERT_TRUE(selection.select(good));
    struct Case {
        QString path;
        TicketPluginSelection::Result result;
    };
    // An empty path has a result of its own, while a missing file counts as rejected, just like a
    // malformed one.
    const Case cases[] = {{QString(), TicketPluginSelection::Result::EmptyPath},
        {files.write(u"bad.4RI"_s, "{\"format\":"), TicketPluginSelection::Result::Rejected},
        {files.path(u"missing.4RI"_s), TicketPluginSelection::Result::Rejected}};
    for (const Case& c : cases) {
        EXPECT_FALSE(selection.select(c.path)) << c.path.toStdString();
        EXPECT_EQ(selection.result(), c.result) << c.path.toStdString();
        EXPECT_EQ(selection.path(), good);
        EXPECT_EQ(selection.notes(), u"良い"_s);
    }
    EXPECT_EQ(changed, 1);
}

TEST_F(SelectionFixture, AChoiceDropsTheNamesShownWhateverItsOutcome)
{
    // The failed choice moves dropped to 1 and leaves changed at 0; the good one below brings them
    // to 2 and 1.
    EXPECT_FALSE(selection.choose(files.write(u"bad.4RI"_s, "{")));
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(changed, 0);
    const QString plain = files.write(u"plain.4RI"_s, pluginJson());
    EXPECT_TRUE(selection.choose(plain));
    EXPECT_EQ(dropped, 2);
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(selection.companies().isEmpty()); // it switches no company
}

} // namespace
