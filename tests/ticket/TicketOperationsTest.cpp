// The operations over plug-in files: description and drawing, the cache that keeps a draw per
// stop from parsing again, and the console's preview drawing through the cache it is given.

#include "ticket/TicketOperations.h"
#include "platform/Cp932.h"
#include "tests/support/PluginFixture.h"
#include "ticket/PluginCache.h"
#include "ticket/TicketPreview.h"
#include "ticket/TicketRenderer.h"

#include <QFileInfo>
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
    ticket::PluginCache plugins;
    ticket::PluginInfo info {};
    EXPECT_NE(ticket::readPluginInfo(plugins, good, info), 0);
    EXPECT_EQ(info.width, 100);
    EXPECT_EQ(info.printsTime, 1);
    EXPECT_EQ(info.switchableCompanies, 2);

    for (const QString& path : {bad, files.path(u"missing.4RI"_s), QString()}) {
        ticket::PluginInfo untouched {};
        EXPECT_EQ(ticket::readPluginInfo(plugins, path, untouched), 0) << path.toStdString();
        EXPECT_EQ(untouched.width, 0);
    }
}

TEST(TicketOperations, DrawsAtThePluginsSizeFromShiftJisTexts)
{
    PluginFiles files;
    const QString path = files.write(u"draw.4RI"_s, pluginJson({}, kStopText, 100, 60));
    QImage target(30, 30, QImage::Format_RGB32);
    target.fill(Qt::blue);
    ticket::PluginCache plugins;
    ASSERT_NE(ticket::drawTicket(plugins, path, target, sjis(u"市役所前"_s), sjis(u"04-05-2009"_s),
                  sjis(u"12:00:00"_s), 1, 1, 1, -1),
        0);
    EXPECT_EQ(target.size(), QSize(100, 60));
    EXPECT_EQ(target.pixelColor(50, 5), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(99, 59), QColor(Qt::white)); // background, not the old blue

    // The drawing decodes the CP932 bytes: the same ticket drawn from the text itself is identical.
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
    ticket::PluginCache plugins;
    EXPECT_EQ(
        ticket::drawTicket(plugins, files.write(u"bad.4RI"_s, "nope"), target, {}, {}, {}, 0, 0, 0, 0), 0);
    EXPECT_EQ(ticket::drawTicket(plugins, QString(), target, {}, {}, {}, 0, 0, 0, 0), 0);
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
    EXPECT_EQ(longer->info.width, 1000);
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
    EXPECT_EQ(sameLength->info.width, 300);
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

TEST(TicketPreview, ClearsToWhiteAtItsSizeAndDrawsThroughTheCache)
{
    PluginFiles files;
    const QString path
        = files.write(u"p.4RI"_s, pluginJson({}, R"([{"kind":"fill","x":0,"y":0,"w":10,"h":10}])", 40, 50));
    ticket::PluginCache plugins;
    TicketPreview preview(plugins);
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

TEST(TicketPreview, DrawingAtEveryStopParsesThePluginOnceInTheCacheItIsGiven)
{
    PluginFiles files;
    const QString path = files.write(u"trip.4RI"_s, pluginJson({}, kStopText, 100, 60));
    ticket::PluginCache plugins;
    TicketPreview preview(plugins);
    preview.setSize(100, 60);
    EXPECT_EQ(plugins.parses(), 0);
    QImage previous;
    for (qint16 stop = 1; stop <= 20; ++stop) {
        ASSERT_NE(preview.draw(path, sjis(u"駅前"_s + QString::number(stop)), {}, {}, 1, stop, stop, -1), 0);
        EXPECT_EQ(plugins.parses(), 1) << stop;
        EXPECT_NE(preview.image(), previous) << stop; // each stop's own ticket, not a stale one
        previous = preview.image();
    }
    // The options page asking for the description finds the same parse in the shared cache.
    ticket::PluginInfo info {};
    ASSERT_NE(ticket::readPluginInfo(plugins, path, info), 0);
    EXPECT_EQ(info.width, 100);
    EXPECT_EQ(plugins.parses(), 1);
}
