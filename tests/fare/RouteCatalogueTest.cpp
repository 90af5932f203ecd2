/*
 * Checks how a folder of fare files becomes a sorted list of routes, and how each route is
 * labelled by its end stops. The fixture writes real files into a temporary folder, built from
 * records that differ in their stop names. The scan is then held against the reader that route
 * setting uses, so a listed route must also load from the path the list gives. Files that cannot
 * be listed must be reported with a reason and must not stop the scan.
 */
#include "fare/RouteCatalogue.h"

#include "fare/FareFile.h"
#include "platform/Cp932.h"
#include "tests/support/Fifo.h"
#include "tests/support/Hy3Builder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

Hy3Record named(const QString& name)
{
    // Ticket number and fares are fixed, since these tests look only at names and record counts.
    Hy3Record r;
    r.name = cp932::encode(name).value();
    r.ticketNumber = 1;
    r.fares = {180, 210};
    return r;
}

// Keeps the order of the names, so the first and last become the route's ends.
std::vector<Hy3Record> stops(std::initializer_list<const char16_t*> names)
{
    std::vector<Hy3Record> rs;
    for (const char16_t* n : names)
        rs.push_back(named(QString::fromUtf16(n)));
    return rs;
}

class RouteCatalogueTest : public ::testing::Test {
protected:
    // Ends in a slash so that a file name can be appended; the tests scan the folder both with and
    // without it.
    QString folder() const { return m_dir.path() + u'/'; }
    void write(const QString& fileName, const QByteArray& bytes)
    {
        ASSERT_TRUE(writeBytes(folder() + fileName, bytes)) << fileName.toStdString();
    }
    QTemporaryDir m_dir;
};

TEST(RouteSummary, LabelIsNumberThenFirstAndLastStop)
{
    struct Case {
        QString first, last, label;
    } cases[] = {
        {QStringLiteral("駅前"), QStringLiteral("空港"), QStringLiteral("3 駅前→空港")},
        // A loop that ends where it starts.
        {QStringLiteral("駅前"), QStringLiteral("駅前"), QStringLiteral("3 駅前→駅前")},
        {QString(), QStringLiteral("空港"), QStringLiteral("3 →空港")},
    };
    for (const Case& c : cases) {
        RouteSummary r;
        r.number = QStringLiteral("3");
        r.firstStop = c.first;
        r.lastStop = c.last;
        EXPECT_EQ(r.label(), c.label) << c.label.toStdString();
    }
}

TEST(RouteCatalogue, RouteNumbersAreTheNamesRouteSettingReaches)
{
    // A route number is "0" alone or one to five ASCII digits without a leading zero; the
    // full-width "３" is refused.
    struct Case {
        const char* name;
        bool route;
    } cases[] = {{"0", true}, {"3", true}, {"12345", true}, {"03", false}, {"00", false}, {"123456", false},
        {"3a", false}, {"", false}, {" 3", false}, {"３", false}};
    for (const Case& c : cases)
        EXPECT_EQ(RouteCatalogue::isRouteNumber(QString::fromUtf8(c.name)), c.route) << c.name;
}

TEST_F(RouteCatalogueTest, ListsEachSettableRouteByNumberWithItsEnds)
{
    write(QStringLiteral("3.hy3"), hy3Bytes(stops({u"駅前", u"本町", u"空港"})));
    write(QStringLiteral("120.hy3"), hy3Bytes(stops({u"市役所", u"大学"})));
    // The ending counts in either case, and a loop's shared end stop is counted twice, which gives
    // 3 stops here.
    write(QStringLiteral("12.HY3"), hy3Bytes(stops({u"港", u"駅前南口", u"港"})));
    // Not route files: names route setting never reads, another ending, a folder.
    write(QStringLiteral("03.hy3"), hy3Bytes(stops({u"甲", u"乙"})));
    write(QStringLiteral("123456.hy3"), hy3Bytes(stops({u"甲", u"乙"})));
    write(QStringLiteral("3tp.csv"), "x");
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("7.hy3")));

    // The order is numeric: 3, 12, 120. Sorted as text, 3 would come last.
    const std::vector<RouteSummary> routes = RouteCatalogue::scan(m_dir.path());
    ASSERT_EQ(routes.size(), 3U);
    const QString labels[]
        = {QStringLiteral("3 駅前→空港"), QStringLiteral("12 港→港"), QStringLiteral("120 市役所→大学")};
    const int counts[] = {3, 3, 2};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(routes[i].label(), labels[i]);
        EXPECT_EQ(routes[i].stops, counts[i]);
        // Each listed route is one route setting can set, from the same file.
        FareTable table;
        EXPECT_TRUE(readFareFile(folder(), routes[i].number, 1, table).loaded()) << labels[i].toStdString();
        EXPECT_EQ(routes[i].path, fareFilePath(folder(), routes[i].number));
        EXPECT_EQ(table.row(1).stopName, routes[i].firstStop);
    }
}

TEST_F(RouteCatalogueTest, OneRouteInTwoCasesIsReadFromTheFileRouteSettingReads)
{
    // Needs a file system that tells case apart; elsewhere the second write would replace the
    // first file.
    write(QStringLiteral("4.hy3"), hy3Bytes(stops({u"正", u"終"})));
    write(QStringLiteral("4.HY3"), hy3Bytes(stops({u"別", u"別終"})));
    const std::vector<RouteSummary> routes = RouteCatalogue::scan(folder());
    ASSERT_EQ(routes.size(), 1U);
    EXPECT_EQ(routes[0].label(), QStringLiteral("4 正→終"));
    EXPECT_EQ(routes[0].path, folder() + QStringLiteral("4.hy3"));
}

TEST_F(RouteCatalogueTest, DamagedFilesAreLeftOutAndSaidWhy)
{
    write(QStringLiteral("1.hy3"), hy3Bytes(stops({u"駅前", u"空港"})));
    // The second argument sets the record count in the file apart from the records given, so 0, -1
    // and 400 can be tried.
    write(QStringLiteral("2.hy3"), hy3Bytes({}, 0));
    // Ten bytes off the end leave the first record whole and cut into the second.
    write(QStringLiteral("3.hy3"), hy3Bytes(stops({u"駅前", u"空港"})).chopped(10));
    write(QStringLiteral("4.hy3"), hy3Bytes(stops({u"駅前"})));
    write(QStringLiteral("5.hy3"), hy3Bytes(stops({u"駅前", u"空港"}), -1));
    write(QStringLiteral("6.hy3"), hy3Bytes(stops({u"駅前", u"空港"}), 400));
    write(QStringLiteral("8.hy3"), QByteArray("\x01", 1));
    // Opening a named pipe to read can block until a writer comes, so the scan runs under a time
    // limit.
    ASSERT_TRUE(fifo::make(folder() + QStringLiteral("9.hy3")));

    std::vector<RouteSummary> routes;
    QStringList skipped;
    ASSERT_TRUE(fifo::endsInTime(
        folder() + QStringLiteral("9.hy3"), [&] { routes = RouteCatalogue::scan(m_dir.path(), &skipped); }));
    ASSERT_EQ(routes.size(), 1U);
    EXPECT_EQ(routes[0].label(), QStringLiteral("1 駅前→空港"));
    ASSERT_EQ(skipped.size(), 7) << skipped.join(u'\n').toStdString();
    // Compared by position, so the reasons must come in route number order. The pipe's is checked
    // only up to the colon.
    const char* const expected[]
        = {"2.hy3: レコードがありません", "3.hy3: 2 件目のレコードの途中で終わっています",
            "4.hy3: 停留所が 1 つしかありません", "5.hy3: レコード数 -1 は読めません",
            "6.hy3: レコード数 400 は読めません", "8.hy3: レコード数の途中で終わっています", "9.hy3: "};
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(skipped[i].startsWith(QString::fromUtf8(expected[i]))) << skipped[i].toStdString();
}

TEST_F(RouteCatalogueTest, AMissingOrEmptyFolderHasNoRoutes)
{
    EXPECT_TRUE(RouteCatalogue::scan(folder()).empty());
    EXPECT_TRUE(RouteCatalogue::scan(folder() + QStringLiteral("nothing-here")).empty());
}

} // namespace
