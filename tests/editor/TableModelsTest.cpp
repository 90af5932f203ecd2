// The editor's two tables: what a typed cell stores, what is refused, and the columns shown.
#include "editor/AnnouncementTableModel.h"
#include "editor/RouteDocument.h"
#include "editor/StopTableModel.h"

#include <gtest/gtest.h>

namespace {

// The ticket numbers 1 and 2 give the stop table two fare columns to start with, and the second
// name fills exactly ten cells, the longest that stands still without a prefix.
RouteData twoStops()
{
    RouteData d;
    d.stops.resize(2);
    d.stops[0].stopName = QStringLiteral("駅前");
    d.stops[0].ticketNumber = 1;
    d.stops[1].stopName = QStringLiteral("一二三四五六七八九十");
    d.stops[1].ticketNumber = 2;
    d.lines = {{QStringLiteral("次は、駅前です。"), 1, 2}};
    return d;
}

} // namespace

TEST(StopTableModel, TypedNumbersAreStoredAsSixteenBitsOrRefused)
{
    RouteDocument doc;
    doc.reset(1, twoStops());
    StopTableModel model(doc);
    struct Case {
        int column;
        QString typed;
        bool stored;
        int value;
    };
    // The cases build on each other in one document. A refused text must leave the value of an
    // earlier case: 32768 is one past the 16-bit range and leaves 32767, while "abc" and the empty
    // text leave the -1 typed before. Blanks around a number are dropped, so " 7 " stores 7.
    const Case cases[] = {
        {StopTableModel::TicketColumn, QStringLiteral(" 7 "), true, 7},
        {StopTableModel::fareColumn(1), QStringLiteral("-1"), true, -1},
        {StopTableModel::fareColumn(2), QStringLiteral("32767"), true, 32767},
        {StopTableModel::fareColumn(2), QStringLiteral("32768"), false, 32767},
        {StopTableModel::fareColumn(1), QStringLiteral("abc"), false, -1},
        {StopTableModel::fareColumn(1), QString(), false, -1},
    };
    for (const Case& c : cases) {
        // The index is made afresh here and again after the edit, because storing ticket number 7
        // raises the highest number from 2 to 7 and so changes the columns. An index from before a
        // model reset is no longer valid.
        const QModelIndex at = model.index(0, c.column);
        EXPECT_EQ(model.setData(at, c.typed, Qt::EditRole), c.stored) << c.typed.toStdString();
        EXPECT_EQ(model.index(0, c.column).data().toInt(), c.value) << c.typed.toStdString();
    }
    // The check column is computed from the name, so it refuses both the edit and the editable
    // flag.
    EXPECT_FALSE(
        model.setData(model.index(0, StopTableModel::CheckColumn), QStringLiteral("x"), Qt::EditRole));
    EXPECT_FALSE(model.flags(model.index(0, StopTableModel::CheckColumn)) & Qt::ItemIsEditable);
}

TEST(StopTableModel, TheColumnsFollowTheTicketsAndTheCheckFollowsThePrefixMode)
{
    RouteDocument doc;
    doc.reset(1, twoStops());
    StopTableModel model(doc);
    EXPECT_EQ(model.columnCount(), StopTableModel::FirstFareColumn + 2);
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    // Raising the highest ticket number from 2 to 5 adds three fare columns, and views must hear
    // of it through exactly one reset.
    ASSERT_TRUE(model.setData(model.index(1, StopTableModel::TicketColumn), 5, Qt::EditRole));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(model.columnCount(), StopTableModel::FirstFareColumn + 5);
    EXPECT_EQ(model.headerData(StopTableModel::fareColumn(5), Qt::Horizontal, Qt::DisplayRole).toString(),
        QStringLiteral("5"));

    // Ten full-width characters stand on the sign alone and scroll behind "次は" (from stop 2).
    const QModelIndex check = model.index(1, StopTableModel::CheckColumn);
    EXPECT_EQ(check.data().toString(), QStringLiteral("10マス"));
    // Nothing in the document is edited here: the prefix mode alone changes the text read through
    // the same index. Row 0 is the first stop, which carries no prefix, so its two cells stay as
    // they were.
    model.setPrefixMode(1);
    EXPECT_EQ(check.data().toString(), QStringLiteral("10マス・スクロール"));
    EXPECT_EQ(model.index(0, StopTableModel::CheckColumn).data().toString(), QStringLiteral("2マス"));
}

// A line with English after the Japanese (as the GTFS import writes it) is shown as it is.
TEST(AnnouncementTableModel, ALineWithEnglishIsShownLikeAnyOther)
{
    RouteDocument doc;
    RouteData d = twoStops();
    const QString mixed = QStringLiteral("次は、市役所前です。The next stop is Shiyakusho-mae.");
    d.lines = {{mixed, 1, 0}};
    doc.reset(1, d);
    AnnouncementTableModel model(doc);
    EXPECT_EQ(model.index(0, AnnouncementTableModel::TextColumn).data().toString(), mixed);
    // An editor opens with the edit role's text and writes it back, so that role must give the
    // full line too.
    EXPECT_EQ(model.index(0, AnnouncementTableModel::TextColumn).data(Qt::EditRole).toString(), mixed);
}

TEST(AnnouncementTableModel, FlagsAndTextsAreEditedAndTheReadingIsAskedOncePerText)
{
    RouteDocument doc;
    doc.reset(1, twoStops());
    AnnouncementTableModel model(doc);
    const QModelIndex step = model.index(0, AnnouncementTableModel::StepColumn);
    EXPECT_EQ(step.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // Clearing the check box stores 0 in the step flag. The chime flag below is typed as a number
    // instead and may hold more than 0 and 1.
    ASSERT_TRUE(model.setData(step, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(doc.data().lines[0].stepFlag, 0);
    EXPECT_FALSE(model.setData(
        model.index(0, AnnouncementTableModel::ChimeColumn), QStringLiteral("x"), Qt::EditRole));
    ASSERT_TRUE(model.setData(
        model.index(0, AnnouncementTableModel::ChimeColumn), QStringLiteral("3"), Qt::EditRole));
    EXPECT_EQ(doc.data().lines[0].chimeFlag, 3);

    int asked = 0;
    // The callback counts its calls. The cell is read twice below with the same text, and the
    // second read must be answered from the kept reading without asking again.
    model.setReading([&asked](const QString& text) {
        ++asked;
        return text + QStringLiteral("（よみ）");
    });
    const QModelIndex reading = model.index(0, AnnouncementTableModel::ReadingColumn);
    EXPECT_EQ(reading.data().toString(), QStringLiteral("次は、駅前です。（よみ）"));
    EXPECT_EQ(reading.data().toString(), QStringLiteral("次は、駅前です。（よみ）"));
    EXPECT_EQ(asked, 1);

    // A text the file cannot hold is marked where it is typed.
    ASSERT_TRUE(model.setData(
        model.index(0, AnnouncementTableModel::TextColumn), QStringLiteral("改行\nあり"), Qt::EditRole));
    EXPECT_FALSE(
        model.index(0, AnnouncementTableModel::TextColumn).data(Qt::ToolTipRole).toString().isEmpty());
    // One undo takes back just the last edit, the text with the line break. That text was stored
    // in spite of its tooltip, otherwise this undo would have reached the chime flag.
    doc.undo();
    EXPECT_EQ(doc.data().lines[0].speechText, QStringLiteral("次は、駅前です。"));
}
