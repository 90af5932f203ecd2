// The editor's history: undo and redo, and whether the route differs from what was saved.
#include "editor/RouteDocument.h"

#include <gtest/gtest.h>

namespace {

bool rename(RouteData& d, const QString& name)
{
    if (d.stops.empty()) d.stops.resize(1);
    d.stops[0].stopName = name;
    return true;
}

} // namespace

TEST(RouteDocument, UndoAndRedoWalkTheStepsAndTrackTheSavedState)
{
    RouteDocument doc;
    QList<bool> modified;
    QObject::connect(&doc, &RouteDocument::modifiedChanged, [&](bool m) { modified << m; });
    EXPECT_FALSE(doc.isModified());
    EXPECT_FALSE(doc.canUndo());

    EXPECT_TRUE(
        doc.edit(QStringLiteral("名前"), [](RouteData& d) { return rename(d, QStringLiteral("駅前")); }));
    EXPECT_TRUE(
        doc.edit(QStringLiteral("名前2"), [](RouteData& d) { return rename(d, QStringLiteral("本町")); }));
    // A change to the same value is not a step, and neither is a refused one.
    EXPECT_FALSE(
        doc.edit(QStringLiteral("同じ"), [](RouteData& d) { return rename(d, QStringLiteral("本町")); }));
    EXPECT_FALSE(
        doc.edit(QStringLiteral("拒否"), [](RouteData& d) { return !rename(d, QStringLiteral("x")); }));
    EXPECT_EQ(doc.undoLabel(), QStringLiteral("名前2"));
    doc.markSaved();
    EXPECT_FALSE(doc.isModified());

    doc.undo();
    EXPECT_EQ(doc.data().stops[0].stopName, QStringLiteral("駅前"));
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(doc.redoLabel(), QStringLiteral("名前2"));
    doc.redo();
    EXPECT_FALSE(doc.isModified()); // back at the saved state
    doc.undo();
    doc.undo();
    EXPECT_TRUE(doc.data().stops.empty());
    EXPECT_FALSE(doc.canUndo());

    // A new step after undoing forgets the redo and the saved state with it.
    EXPECT_TRUE(doc.edit(QStringLiteral("別"), [](RouteData& d) { return rename(d, QStringLiteral("港")); }));
    EXPECT_FALSE(doc.canRedo());
    doc.undo();
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(modified, (QList<bool> {true, false, true, false, true}));
}

TEST(RouteDocument, TheHistoryIsBoundedAndResetStartsAfresh)
{
    RouteDocument doc;
    for (int i = 0; i < RouteDocument::kHistoryLimit + 20; ++i)
        doc.edit(QStringLiteral("step"), [i](RouteData& d) { return rename(d, QString::number(i)); });
    int undone = 0;
    while (doc.canUndo()) {
        doc.undo();
        ++undone;
    }
    EXPECT_EQ(undone, RouteDocument::kHistoryLimit);
    EXPECT_EQ(doc.data().stops[0].stopName, QStringLiteral("19"));
    EXPECT_TRUE(doc.isModified()); // the saved (empty) state is no longer in the history

    RouteData opened;
    rename(opened, QStringLiteral("開いた"));
    doc.reset(7, opened);
    EXPECT_EQ(doc.routeNumber(), 7);
    EXPECT_EQ(doc.data(), opened);
    EXPECT_FALSE(doc.isModified());
    EXPECT_FALSE(doc.canUndo());
    EXPECT_FALSE(doc.canRedo());
}
