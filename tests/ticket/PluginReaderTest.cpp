// The plug-in reader: what a valid file describes, and the broken files it must reject whole.

#include "tests/support/Fifo.h"
#include "tests/support/PluginFixture.h"
#include "ticket/PluginCache.h"
#include "ticket/TicketPlugin.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using ticket::parsePlugin;

// Builds plug-in files as JSON text and checks what parsePlugin makes of them: the description,
// the elements, or a refusal with a reason. pluginJson supplies a valid file, into which a test
// splices extra top-level members, each ending in its own comma, an element list and the two
// sides. A broken case therefore differs from a good file in little more than the fault it is
// about. The last tests go through loadPlugin and the cache instead, because the size limit and
// the kind of file matter there.
TEST(PluginReader, FillsEveryFieldOfTheDescription)
{
    const auto plugin
        = parsePlugin(pluginJson(R"("prints":{"date":true,"time":false,"route":true,"stopName":true},
        "barcode":{"count":2,"routeScheme":"serial","routeMax":250,"stopMin":3,"stopMax":77},
        "companies":["A社","B社","C社"],"notes":["一行目","二行目"],)",
            "[]", 120, 240));
    ASSERT_TRUE(plugin);
    const ticket::PluginInfo& i = plugin->info;
    EXPECT_EQ(i.reserved, 0);
    EXPECT_EQ(i.width, 120);
    EXPECT_EQ(i.height, 240);
    EXPECT_EQ(i.printsDate, 1);
    EXPECT_EQ(i.printsTime, 0);
    EXPECT_EQ(i.printsRoute, 1);
    EXPECT_EQ(i.printsStopName, 1);
    // The "prints" object above has no barcode entry: this flag is set because a "barcode" object
    // is present.
    EXPECT_EQ(i.printsBarcode, 1);
    EXPECT_EQ(i.barcodeCount, 2);
    EXPECT_EQ(i.routeMax, 250);
    // "serial" reads as 1 and "routeAndReturn" as 2, which leaves 0 for a file without a barcode.
    EXPECT_EQ(i.barcodeRouteScheme, 1);
    EXPECT_EQ(i.stopMin, 3);
    EXPECT_EQ(i.stopMax, 77);
    // Derived from the length of the "companies" list, so three names give 3.
    EXPECT_EQ(i.switchableCompanies, 3);
    EXPECT_EQ(plugin->companies, QStringList({u"A社"_s, u"B社"_s, u"C社"_s}));
    // A list of notes becomes one string with a line break between entries and none after the
    // last.
    EXPECT_EQ(plugin->notes, u"一行目\n二行目"_s);
}

TEST(PluginReader, LeavesUnsaidFlagsAtZero)
{
    const auto plugin = parsePlugin(pluginJson());
    ASSERT_TRUE(plugin);
    const ticket::PluginInfo& i = plugin->info;
    // Zero has to mean "not said" in all of these fields, so a new default other than 0 would
    // change what existing files describe.
    for (qint32 v : {i.printsDate, i.printsTime, i.printsRoute, i.printsStopName, i.printsBarcode,
             i.barcodeCount, i.routeMax, i.barcodeRouteScheme, i.stopMin, i.stopMax, i.switchableCompanies})
        EXPECT_EQ(v, 0);
    EXPECT_TRUE(plugin->notes.isEmpty());
    // The background is the one default here that is not zero or empty: a file naming no colour
    // gets a white slip.
    EXPECT_EQ(plugin->background, QColor(Qt::white));
}

TEST(PluginReader, RouteAndReturnSchemeIsModeTwo)
{
    const auto plugin = parsePlugin(pluginJson(
        R"("barcode":{"count":1,"routeScheme":"routeAndReturn","routeMax":999,"stopMin":1,"stopMax":99},)"));
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->info.barcodeRouteScheme, 2);
}

// Both sides run from 16 to 1024, ends included. Each refused case spoils one side and keeps the
// other at 100, so a check missing on either width or height shows up by itself.
TEST(PluginReader, SideLimits)
{
    struct Case {
        int width, height;
        bool ok;
    };
    const Case cases[] = {{16, 16, true}, {1024, 1024, true}, {15, 100, false}, {100, 15, false},
        {1025, 100, false}, {100, 1025, false}, {0, 100, false}, {-1, 100, false}};
    // A refused size gives an empty optional, so has_value() is compared with the expected outcome
    // directly.
    for (const Case& c : cases)
        EXPECT_EQ(parsePlugin(pluginJson({}, "[]", c.width, c.height)).has_value(), c.ok)
            << c.width << " x " << c.height;
}

// A broken file must give no plug-in at all, even when the fault sits in one element, and must
// give a reason. To cover a new rule, add a case that breaks that rule and is valid otherwise.
TEST(PluginReader, RejectsBrokenFilesWhole)
{
    // A valid barcode description. The cases that put it before a barcode element are thus about
    // the element's symbology or data, not about the description.
    const QByteArray barcode
        = R"("barcode":{"count":1,"routeScheme":"serial","routeMax":9,"stopMin":1,"stopMax":9},)";
    // Takes the value as raw JSON, quotes included, so that text("5") yields a number where a
    // string is required.
    const auto text = [](const QByteArray& t) {
        return "[{\"kind\":\"text\",\"x\":0,\"y\":0,\"w\":10,\"h\":10,\"text\":" + t + "}]";
    };
    // Unlike the helper above, this one adds the quotes itself, so sym and data are passed bare.
    const auto bar = [](const QByteArray& sym, const QByteArray& data) {
        return "[{\"kind\":\"barcode\",\"x\":0,\"y\":0,\"w\":10,\"h\":10,\"symbology\":\"" + sym
            + "\",\"data\":\"" + data + "\"}]";
    };
    // The loop runs to kMaxElements inclusive, which makes one element too many; with a limit of 3
    // it would write four. The comma goes before each element but the first, so the list stays
    // valid JSON and only its length is wrong.
    QByteArray tooManyElements = "[";
    for (int i = 0; i <= ticket::kMaxElements; ++i)
        tooManyElements += QByteArray(i ? "," : "") + R"({"kind":"fill","x":0,"y":0,"w":1,"h":1})";
    tooManyElements += "]";
    // One name over the limit, built in the same way. The closing "]," carries the comma that a
    // spliced member needs.
    QByteArray tooManyCompanies = "\"companies\":[";
    for (int i = 0; i <= ticket::kMaxCompanies; ++i)
        tooManyCompanies += QByteArray(i ? "," : "") + "\"X\"";
    tooManyCompanies += "],";

    // Each entry pairs the label shown on failure with the bytes of one broken file. Several sit
    // just past a limit: stopMin 10 over stopMax 9, a colour of five hex digits, a line of width
    // 0. Others are sound JSON with the wrong type, such as a width of "100" in quotes or a flag
    // given as 1.
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty file", ""},
        {"not JSON", "整理券"},
        {"cut short", pluginJson().left(40)},
        {"trailing garbage", pluginJson() + "x"},
        {"array at the top", "[" + pluginJson() + "]"},
        {"deep nesting", QByteArray(5000, '[') + QByteArray(5000, ']')},
        {"other format", R"({"format":"other","version":1,"width":100,"height":100,"elements":[]})"},
        {"version 2", R"({"format":"fareboard-ticket","version":2,"width":100,"height":100,"elements":[]})"},
        {"width missing", R"({"format":"fareboard-ticket","version":1,"height":100,"elements":[]})"},
        {"elements missing", R"({"format":"fareboard-ticket","version":1,"width":100,"height":100})"},
        {"elements not a list", pluginJson({}, "{}")},
        {"width as text",
            R"({"format":"fareboard-ticket","version":1,"width":"100","height":100,"elements":[]})"},
        {"width not whole",
            R"({"format":"fareboard-ticket","version":1,"width":100.5,"height":100,"elements":[]})"},
        {"unknown top key", pluginJson(R"("script":"rm -rf /",)")},
        {"flag not boolean", pluginJson(R"("prints":{"date":1},)")},
        {"unknown print", pluginJson(R"("prints":{"fare":true},)")},
        {"barcode count 0",
            pluginJson(
                R"("barcode":{"count":0,"routeScheme":"serial","routeMax":9,"stopMin":1,"stopMax":9},)")},
        {"barcode scheme missing",
            pluginJson(R"("barcode":{"count":1,"routeMax":9,"stopMin":1,"stopMax":9},)")},
        {"barcode scheme unknown",
            pluginJson(R"("barcode":{"count":1,"routeScheme":"x","routeMax":9,"stopMin":1,"stopMax":9},)")},
        {"stop range reversed",
            pluginJson(
                R"("barcode":{"count":1,"routeScheme":"serial","routeMax":9,"stopMin":10,"stopMax":9},)")},
        {"company not text", pluginJson(R"("companies":["A",2],)")},
        {"empty company", pluginJson(R"("companies":[""],)")},
        {"too many companies", pluginJson(tooManyCompanies)},
        {"notes a number", pluginJson(R"("notes":5,)")},
        {"background by name", pluginJson(R"("background":"white",)")},
        {"element not an object", pluginJson({}, "[1]")},
        {"unknown kind", pluginJson({}, R"([{"kind":"script","x":0,"y":0,"w":1,"h":1}])")},
        {"kind missing", pluginJson({}, R"([{"x":0,"y":0,"w":1,"h":1}])")},
        {"unknown element key", pluginJson({}, R"([{"kind":"fill","x":0,"y":0,"w":1,"h":1,"onclick":"x"}])")},
        {"position missing", pluginJson({}, R"([{"kind":"fill","y":0,"w":1,"h":1}])")},
        {"zero width area", pluginJson({}, R"([{"kind":"fill","x":0,"y":0,"w":0,"h":1}])")},
        {"position far out", pluginJson({}, R"([{"kind":"fill","x":99999,"y":0,"w":1,"h":1}])")},
        {"colour too short", pluginJson({}, R"([{"kind":"fill","x":0,"y":0,"w":1,"h":1,"color":"#12345"}])")},
        {"colour not hex", pluginJson({}, R"([{"kind":"fill","x":0,"y":0,"w":1,"h":1,"color":"#12345g"}])")},
        {"line width 0", pluginJson({}, R"([{"kind":"line","x1":0,"y1":0,"x2":1,"y2":1,"width":0}])")},
        {"text not text", pluginJson({}, text("5"))},
        {"unknown placeholder", pluginJson({}, text(R"("{fare}")"))},
        {"unmatched brace", pluginJson({}, text(R"("{ticket")"))},
        {"lone closing brace", pluginJson({}, text(R"("a}b")"))},
        {"width on a name", pluginJson({}, text(R"("{stop:3}")"))},
        {"width out of range", pluginJson({}, text(R"("{ticket:0}")"))},
        {"font size too small",
            pluginJson({}, R"([{"kind":"text","x":0,"y":0,"w":10,"h":10,"text":"a","size":3}])")},
        {"rotate 45",
            pluginJson({}, R"([{"kind":"text","x":0,"y":0,"w":10,"h":10,"text":"a","rotate":45}])")},
        {"size on a numeral",
            pluginJson({}, R"([{"kind":"numeral","x":0,"y":0,"w":10,"h":10,"text":"1","size":9}])")},
        {"symbology unknown", pluginJson(barcode, bar("qr", "123"))},
        {"symbology missing",
            pluginJson(barcode, R"([{"kind":"barcode","x":0,"y":0,"w":10,"h":10,"data":"A1B"}])")},
        {"stop name in ITF", pluginJson(barcode, bar("itf", "{stop}"))},
        {"letter in ITF", pluginJson(barcode, bar("itf", "12A4"))},
        {"bad Codabar character", pluginJson(barcode, bar("codabar", "A12Z4B"))},
        {"company in Codabar", pluginJson(barcode, bar("codabar", "A{company}B"))},
        {"too many elements", pluginJson({}, tooManyElements)},
    };
    for (const auto& [what, bytes] : cases) {
        // Declared inside the loop so that a reason left by one case cannot satisfy the check for
        // the next.
        QString why;
        EXPECT_FALSE(parsePlugin(bytes, &why).has_value()) << what;
        EXPECT_FALSE(why.isEmpty()) << what;
    }
}

TEST(PluginReader, AcceptsEveryElementKind)
{
    // Holds the accepted neighbours of several refused cases: doubled braces in {{x}} pass where a
    // lone one does not, a box may start at -5 though 99999 is too far out, and hex digits may mix
    // upper and lower case. Codabar takes the date and time but no company, and ITF takes the
    // numeric fields.
    const auto plugin = parsePlugin(pluginJson(
        R"("barcode":{"count":1,"routeScheme":"serial","routeMax":9,"stopMin":1,"stopMax":9},)",
        R"([{"kind":"text","x":0,"y":0,"w":10,"h":10,"text":"{stop} {date} {time} {company} {{x}}","font":"mincho",
             "size":12,"bold":true,"align":"right","color":"#102030","rotate":270},
            {"kind":"numeral","x":0,"y":0,"w":10,"h":10,"text":"{ticket:2}","align":"left"},
            {"kind":"line","x1":0,"y1":0,"x2":5,"y2":5,"width":2},
            {"kind":"box","x":-5,"y":-5,"w":10,"h":10,"width":3},
            {"kind":"fill","x":0,"y":0,"w":1,"h":1,"color":"#FFffFF"},
            {"kind":"barcode","x":0,"y":0,"w":10,"h":10,"symbology":"codabar","data":"A{route:3}{date}{time}B",
             "showData":true,"rotate":90},
            {"kind":"barcode","x":0,"y":0,"w":10,"h":10,"symbology":"itf","data":"{route}{ticket}{pos}"}])"));
    ASSERT_TRUE(plugin);
    // Stops the test here on a wrong count, since the indexing below relies on seven elements in
    // file order.
    ASSERT_EQ(plugin->elements.size(), 7);
    const ticket::Element& t = plugin->elements[0];
    EXPECT_EQ(t.kind, ticket::ElementKind::Text);
    EXPECT_EQ(t.font, u"mincho"_s);
    EXPECT_TRUE(t.bold);
    EXPECT_EQ(t.align, ticket::Align::Right);
    EXPECT_EQ(t.color, QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(t.rotate, 270);
    EXPECT_EQ(plugin->elements[1].align, ticket::Align::Left);
    // The box starts off the slip, and its rectangle is kept as written rather than clipped to the
    // slip.
    EXPECT_EQ(plugin->elements[3].rect, QRect(-5, -5, 10, 10));
    EXPECT_EQ(plugin->elements[5].symbology, ticket::Symbology::Codabar);
    EXPECT_TRUE(plugin->elements[5].humanReadable);
    EXPECT_EQ(plugin->elements[6].symbology, ticket::Symbology::Itf);
}

TEST(PluginReader, OneMegabyteIsTheLimit)
{
    PluginFiles files;
    const QByteArray body = pluginJson();
    // Spaces after the closing brace are legal JSON, so the padding changes the size and nothing
    // else.
    const QByteArray atLimit = body + QByteArray(ticket::kMaxFileBytes - body.size(), ' ');
    ASSERT_EQ(atLimit.size(), ticket::kMaxFileBytes);
    EXPECT_TRUE(ticket::loadPlugin(files.write(u"limit.4RI"_s, atLimit)));
    EXPECT_FALSE(ticket::loadPlugin(files.write(u"over.4RI"_s, atLimit + ' ')));
    // The bytes are refused here without a file, so the limit belongs to the parser too and not
    // just to the reading of files.
    EXPECT_FALSE(parsePlugin(atLimit + ' '));
    EXPECT_FALSE(ticket::loadPlugin(files.path(u"missing.4RI"_s)));
    EXPECT_FALSE(ticket::loadPlugin(QString()));
}

// Opening a pipe that has no writer can block for good, and /dev/zero never reaches an end. Both
// must be refused before any read, by loadPlugin and by the cache alike.
TEST(PluginReader, APipeOrADeviceIsNotAFileAndNeverHangsTheRead)
{
    PluginFiles files;
    const QString pipe = files.path(u"pipe.4RI"_s);
    const QString device = files.path(u"device.4RI"_s);
    ASSERT_TRUE(fifo::make(pipe));
    // The link has an ordinary .4RI name, so the name says nothing about the device it leads to.
    ASSERT_TRUE(QFile::link(u"/dev/zero"_s, device));
    ticket::PluginCache cache;
    for (const QString& path : {pipe, device}) {
        QString error;
        // Both flags start at the wrong answer, so a call that never finished cannot pass as a
        // refusal.
        bool loaded = true;
        bool cached = true;
        EXPECT_TRUE(fifo::endsInTime(path, [&] {
            loaded = ticket::loadPlugin(path, &error).has_value();
            cached = cache.get(path) != nullptr;
        })) << path.toStdString();
        EXPECT_FALSE(loaded);
        EXPECT_FALSE(cached);
        // The reason quotes the path that was asked for, which for the device is the link and not
        // /dev/zero.
        EXPECT_EQ(error, u"\"%1\" is not a file"_s.arg(path));
    }
}
