// The host functions over plug-in files: description, notes, company names, drawing and the
// cache that keeps a draw per stop from parsing again.

#include "CompanionLib.h"
#include "Cp932.h"
#include "PluginFixture.h"
#include "TicketPlugin.h"
#include "TicketPreview.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray sjis(const QString& text)
{
    return cp932::encode(text).value_or(QByteArray());
}

const QByteArray kStopText =
    R"([{"kind":"fill","x":0,"y":0,"w":100,"h":10,"color":"#ff0000"},
        {"kind":"text","x":0,"y":20,"w":100,"h":30,"text":"{stop}","size":20}])";

} // namespace

TEST(TicketOperations, DescribesAGoodFileAndRefusesOthers)
{
    PluginFiles files;
    const QString good
        = files.write(u"good.4RI"_s, pluginJson(R"("prints":{"time":true},"companies":["甲","乙"],)"));
    const QString bad = files.write(u"bad.4RI"_s, "{");
    PlgInfo info {};
    EXPECT_NE(ZE4_GetPlgInfo(good, info), 0);
    EXPECT_EQ(info.Width, 100);
    EXPECT_EQ(info.TimePrint, 1);
    EXPECT_EQ(info.CorpChange, 2);

    for (const QString& path : {bad, files.path(u"missing.4RI"_s), QString()}) {
        PlgInfo untouched {};
        EXPECT_EQ(ZE4_GetPlgInfo(path, untouched), 0) << path.toStdString();
        EXPECT_EQ(untouched.Width, 0);
    }
}

TEST(TicketOperations, WritesNotesAndAddsCompanyNames)
{
    PluginFiles files;
    const QString path
        = files.write(u"corp.4RI"_s, pluginJson(R"("companies":["甲","乙","丙"],"notes":"注意\n二行目",)"));
    QPlainTextEdit box;
    box.setPlainText(u"old"_s);
    EXPECT_NE(ZE4_SetPlgComment(path, &box), 0);
    EXPECT_EQ(box.toPlainText(), u"注意\n二行目"_s);

    QComboBox list;
    list.addItem(u"既存"_s);
    EXPECT_NE(ZE4_SetCorpAddList(path, &list), 0);
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.itemText(1), u"甲"_s);
    EXPECT_EQ(list.itemText(3), u"丙"_s);

    EXPECT_EQ(ZE4_SetCorpAddList(path, nullptr), 0);
    EXPECT_EQ(ZE4_SetPlgComment(files.write(u"bad.4RI"_s, "[]"), &box), 0);
    EXPECT_EQ(box.toPlainText(), u"注意\n二行目"_s);
}

TEST(TicketOperations, DrawsAtThePluginsSizeFromShiftJisTexts)
{
    PluginFiles files;
    const QString path = files.write(u"draw.4RI"_s, pluginJson({}, kStopText, 100, 60));
    QImage target(30, 30, QImage::Format_RGB32);
    target.fill(Qt::blue);
    ASSERT_NE(ZE4_DrawSeiriken(
                  path, target, sjis(u"市役所前"_s), sjis(u"04-05-2009"_s), sjis(u"12:00:00"_s), 1, 1, 1, -1),
        0);
    EXPECT_EQ(target.size(), QSize(100, 60));
    EXPECT_EQ(target.pixelColor(50, 5), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(99, 59), QColor(Qt::white)); // background, not the old blue

    // The host decodes the CP932 bytes: the same ticket drawn from the text itself is identical.
    const auto plugin = ticket::loadPlugin(path);
    ASSERT_TRUE(plugin);
    QImage direct;
    ticket::renderTicket(*plugin, {u"市役所前"_s, u"04-05-2009"_s, u"12:00:00"_s, 1, 1, 1, -1}, direct);
    EXPECT_EQ(direct, target);
    QImage other;
    ticket::renderTicket(*plugin, {u"駅前"_s, {}, {}, 1, 1, 1, -1}, other);
    EXPECT_NE(other, target);
}

TEST(TicketOperations, RejectedFileLeavesTheTargetAlone)
{
    PluginFiles files;
    QImage target(20, 20, QImage::Format_RGB32);
    target.fill(Qt::white);
    const QImage before = target;
    EXPECT_EQ(ZE4_DrawSeiriken(files.write(u"bad.4RI"_s, "nope"), target, {}, {}, {}, 0, 0, 0, 0), 0);
    EXPECT_EQ(ZE4_DrawSeiriken(QString(), target, {}, {}, {}, 0, 0, 0, 0), 0);
    EXPECT_EQ(target, before);
}

TEST(PluginCache, ParsesOncePerChange)
{
    PluginFiles files;
    const QString path = files.write(u"cached.4RI"_s, pluginJson({}, "[]", 100, 200));
    ticket::PluginCache cache;
    ASSERT_TRUE(cache.get(path));
    for (int stop = 0; stop < 20; ++stop)
        cache.get(path);
    EXPECT_EQ(cache.parses(), 1);

    // A rewrite of another length is read again.
    files.write(u"cached.4RI"_s, pluginJson({}, "[]", 1000, 200));
    const auto longer = cache.get(path);
    ASSERT_TRUE(longer);
    EXPECT_EQ(longer->info.Width, 1000);
    EXPECT_EQ(cache.parses(), 2);

    // So is one of the same length with a new modification time.
    files.write(u"cached.4RI"_s, pluginJson({}, "[]", 300, 200));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    }
    const auto sameLength = cache.get(path);
    ASSERT_TRUE(sameLength);
    EXPECT_EQ(sameLength->info.Width, 300);
    EXPECT_EQ(cache.parses(), 3);

    // A file rejected once is not parsed again at every stop, and is read again once fixed.
    const QString bad = files.write(u"bad.4RI"_s, "{");
    EXPECT_FALSE(cache.get(bad));
    EXPECT_FALSE(cache.get(bad));
    EXPECT_EQ(cache.parses(), 4);
    files.write(u"bad.4RI"_s, pluginJson());
    EXPECT_TRUE(cache.get(bad));

    // A removed file is gone.
    QFile::remove(path);
    EXPECT_FALSE(cache.get(path));
}

TEST(TicketPreview, ClearsToWhiteAtItsSizeAndDrawsThroughTheHost)
{
    PluginFiles files;
    const QString path
        = files.write(u"p.4RI"_s, pluginJson({}, R"([{"kind":"fill","x":0,"y":0,"w":10,"h":10}])", 40, 50));
    TicketPreview preview;
    preview.setSize(40, 50);
    EXPECT_EQ(preview.size(), QSize(40, 50));
    EXPECT_EQ(preview.image().pixelColor(39, 49), QColor(Qt::white));
    EXPECT_NE(preview.draw(path, sjis(u"駅"_s), {}, {}, 1, 2, 3, -1), 0);
    EXPECT_EQ(preview.image().pixelColor(5, 5), QColor(Qt::black));
    preview.clear();
    EXPECT_EQ(preview.image().pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(preview.size(), QSize(40, 50));
    EXPECT_EQ(preview.draw(files.path(u"none.4RI"_s), {}, {}, {}, 0, 0, 0, 0), 0);
}
