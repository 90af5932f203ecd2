// The drawn ticket, checked on its pixels: numerals, barcodes (zint), rotation, the samples.

#include "tests/support/PluginFixture.h"
#include "ticket/TicketPlugin.h"
#include "ticket/TicketRenderer.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Draws small plug-ins with renderTicket and judges the image by its dark pixels rather than
// against stored pictures. parse() turns an element list into a plug-in, ticketNo() supplies the
// fields, and the pixel helpers count ink in an area or follow the bars along a line. Most checks
// compare two areas or two drawings, so they do not depend on exact glyph shapes. The last test
// draws the sample plug-ins once per company.
bool dark(QRgb c)
{
    // Smoothed edges have grey levels in between: 127 still counts as dark, 128 does not.
    return qGray(c) < 128;
}

// QRect's bottom() and right() are the last row and column inside the area, hence the <= in both
// loops. The area must lie within the image, because pixel() has no valid answer outside it.
int darkPixels(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += dark(image.pixel(x, y)) ? 1 : 0;
    return n;
}

// Light/dark changes along a row (horizontal) or a column.
int transitions(const QImage& image, int fixed, int from, int to, bool alongRow)
{
    int n = 0;
    bool last = false;
    for (int i = from; i <= to; ++i) {
        const bool d = dark(alongRow ? image.pixel(i, fixed) : image.pixel(fixed, i));
        // The first pixel has nothing before it to differ from. A run of light, dark, dark, light
        // counts 2.
        if (i > from && d != last) ++n;
        last = d;
    }
    return n;
}

// Keeps the position of each bar, so two symbols with equally many bars but different data still
// compare unequal.
QVector<bool> rowPattern(const QImage& image, int y, int from, int to)
{
    QVector<bool> bars;
    for (int x = from; x <= to; ++x)
        bars.push_back(dark(image.pixel(x, y)));
    return bars;
}

// On a refused file the expectation fails, but an empty plug-in is returned so that the test runs
// on without reading an empty optional.
ticket::Plugin parse(const QByteArray& elements, int width = 200, int height = 120)
{
    auto plugin = ticket::parsePlugin(pluginJson({}, elements, width, height));
    EXPECT_TRUE(plugin);
    return plugin.value_or(ticket::Plugin {});
}

// Only the ticket number varies, so two drawings of one plug-in can differ through nothing else.
ticket::TicketFields ticketNo(qint16 n)
{
    return {u"駅前"_s, u"04-05-2009"_s, u"08:30:00"_s, 12, n, 4, 0};
}

} // namespace

TEST(TicketRender, LargeNumeralFillsItsBoxAndStaysInside)
{
    const auto plugin = parse(R"([{"kind":"numeral","x":50,"y":20,"w":100,"h":80,"text":"{ticket}"}])");
    QImage image;
    ticket::renderTicket(plugin, ticketNo(88), image);
    const QRect box(50, 20, 100, 80);
    const int inside = darkPixels(image, box);
    // An eighth of the 100 by 80 box is 1000 pixels, which a numeral drawn at ordinary text size
    // would hardly reach.
    EXPECT_GT(inside, box.width() * box.height() / 8);
    // Equal counts for the box and the whole image mean that no ink fell outside the box.
    EXPECT_EQ(darkPixels(image, image.rect()), inside);
    // The numeral reaches the top and bottom of its box: its height sets the size.
    EXPECT_GT(darkPixels(image, QRect(50, 20, 100, 4)), 0);
    // The box covers rows 20 to 99, so these are its last four.
    EXPECT_GT(darkPixels(image, QRect(50, 96, 100, 4)), 0);

    QImage one;
    ticket::renderTicket(plugin, ticketNo(1), one);
    EXPECT_LT(darkPixels(one, box), inside);
    EXPECT_GT(darkPixels(one, box), 0);
}

TEST(TicketRender, BoldNumeralIsHeavierAndStillInsideItsBox)
{
    const auto plain = parse(R"([{"kind":"numeral","x":50,"y":20,"w":100,"h":80,"text":"{ticket}"}])");
    const auto bold
        = parse(R"([{"kind":"numeral","x":50,"y":20,"w":100,"h":80,"text":"{ticket}","bold":true}])");
    QImage thin, heavy;
    ticket::renderTicket(plain, ticketNo(17), thin);
    ticket::renderTicket(bold, ticketNo(17), heavy);
    const QRect box(50, 20, 100, 80);
    // Integer arithmetic for at least a tenth more ink: 1000 thin pixels call for more than 1100
    // heavy ones.
    EXPECT_GT(darkPixels(heavy, box), darkPixels(thin, box) * 11 / 10);
    EXPECT_EQ(darkPixels(heavy, heavy.rect()), darkPixels(heavy, box));
}

TEST(TicketRender, TextsAndShapesLandWhereTheFileSays)
{
    const auto plugin = parse(R"([{"kind":"fill","x":0,"y":0,"w":200,"h":20,"color":"#000000"},
        {"kind":"text","x":0,"y":0,"w":200,"h":20,"text":"整理券","size":16,"align":"center","color":"#ffffff"},
        {"kind":"box","x":10,"y":30,"w":50,"h":40,"width":2},
        {"kind":"line","x1":100,"y1":50,"x2":190,"y2":50,"width":3},
        {"kind":"text","x":0,"y":80,"w":40,"h":30,"text":"{stop}{stop}{stop}{stop}{stop}","size":20}])");
    QImage image;
    ticket::renderTicket(plugin, ticketNo(1), image);
    EXPECT_LT(darkPixels(image, QRect(0, 0, 200, 20)), 200 * 20); // white caption on the black band
    EXPECT_EQ(darkPixels(image, QRect(0, 0, 60, 20)), 60 * 20); // centred: the band's left end is bare
    // With x 10 and w 50 the box ends at column 59, so these are its left, right and top edges;
    // the next check finds the middle empty.
    EXPECT_TRUE(dark(image.pixel(10, 50)) && dark(image.pixel(59, 50)) && dark(image.pixel(35, 30)));
    EXPECT_FALSE(dark(image.pixel(35, 50)));
    EXPECT_TRUE(dark(image.pixel(150, 50)));
    // A long text is squeezed into its box, not cut off or spilled.
    EXPECT_GT(darkPixels(image, QRect(30, 80, 10, 30)), 0);
    // Starts at column 41 although the box ends at 39, so column 40 is left unchecked.
    EXPECT_EQ(darkPixels(image, QRect(41, 80, 159, 30)), 0);
}

TEST(TicketRender, BarcodesAreDrawnByZintAndFollowTheData)
{
    const auto plugin = parse(R"([
        {"kind":"barcode","x":10,"y":10,"w":180,"h":40,"symbology":"codabar","data":"A{route:3}{ticket:3}B"},
        {"kind":"barcode","x":10,"y":60,"w":180,"h":40,"symbology":"itf","data":"{route:4}{ticket:4}"}])");
    QImage image;
    ticket::renderTicket(plugin, ticketNo(7), image);
    // One row through the middle of each symbol. The row 15 higher still lies inside it: 15 in the
    // symbol covering rows 10 to 49, and 65 in the one covering 60 to 99.
    for (int y : {30, 80}) {
        // Bars alternate many times across the symbol, the same on every row of it.
        EXPECT_GT(transitions(image, y, 10, 189, true), 30) << y;
        EXPECT_EQ(rowPattern(image, y, 10, 189), rowPattern(image, y - 15, 10, 189)) << y;
    }
    EXPECT_EQ(darkPixels(image, QRect(0, 0, 200, 10)), 0);

    QImage other;
    ticket::renderTicket(plugin, ticketNo(8), other);
    // Going from ticket 7 to 8 must change the bars, which shows that the fields are filled in
    // before encoding.
    EXPECT_NE(rowPattern(image, 30, 10, 189), rowPattern(other, 30, 10, 189));
    EXPECT_NE(rowPattern(image, 80, 10, 189), rowPattern(other, 80, 10, 189));
}

// Without zint the barcode is left out and everything else on the ticket is drawn as with it.
TEST(TicketRender, WithoutZintTheRestOfTheTicketIsDrawn)
{
    const auto plugin = parse(R"([
        {"kind":"fill","x":0,"y":100,"w":200,"h":20},
        {"kind":"barcode","x":10,"y":10,"w":180,"h":40,"symbology":"codabar","data":"A{ticket:4}B"},
        {"kind":"box","x":5,"y":60,"w":190,"h":30,"width":2}])");
    QImage withZint;
    QImage without;
    ticket::renderTicket(plugin, ticketNo(7), withZint);
    // The last argument names a program that does not exist, which gives the same situation as a
    // machine without zint.
    ticket::renderTicket(plugin, ticketNo(7), without, {u"fareboard-no-such-zint"_s, u"2.11"_s});
    EXPECT_GT(transitions(withZint, 30, 10, 189, true), 30);
    EXPECT_EQ(darkPixels(without, QRect(10, 10, 180, 40)), 0);
    // Begins at row 50, just below the barcode's last row, and takes in both the box and the black
    // band.
    const QRect rest(0, 50, 200, 70);
    EXPECT_GT(darkPixels(without, rest), 0);
    EXPECT_EQ(without.copy(rest), withZint.copy(rest));
}

TEST(TicketRender, TurnedBarcodeRunsAlongTheSlip)
{
    const auto plugin = parse(
        R"([{"kind":"barcode","x":80,"y":5,"w":30,"h":200,"symbology":"codabar","data":"A{ticket:4}B","rotate":90}])",
        200, 210);
    QImage image;
    ticket::renderTicket(plugin, ticketNo(42), image);
    // Turned by 90 degrees, the bars follow one another down the slip, so the changes are counted
    // along column 95.
    EXPECT_GT(transitions(image, 95, 5, 204, false), 20);
    // A row across the turned symbol stays within one bar or one gap, so it sees at most light to
    // dark and back.
    EXPECT_LE(transitions(image, 100, 80, 109, true), 2);
    EXPECT_EQ(darkPixels(image, QRect(0, 0, 79, 210)), 0);
}

// The reader accepts this file because {ticket} is a numeric field; the trouble comes only with
// the value, at drawing time.
TEST(TicketRender, DataTheSymbologyCannotTakeLeavesTheBarcodeOut)
{
    // A negative ticket number gives a '-' that Interleaved 2 of 5 cannot encode.
    const auto plugin
        = parse(R"([{"kind":"barcode","x":10,"y":10,"w":180,"h":40,"symbology":"itf","data":"{ticket}"},
        {"kind":"fill","x":0,"y":100,"w":10,"h":10}])");
    QImage image;
    ticket::renderTicket(plugin, ticketNo(-1), image);
    EXPECT_EQ(darkPixels(image, QRect(0, 0, 200, 60)), 0);
    EXPECT_EQ(darkPixels(image, QRect(0, 100, 10, 10)), 100); // later elements are still drawn
}

TEST(TicketRender, SamplePluginsLoadAndPrintTheirFields)
{
    // FAREBOARD_SAMPLE_PLUGINS has to be defined by the build as a string literal, since
    // QStringLiteral takes nothing else.
    const QDir samples(QStringLiteral(FAREBOARD_SAMPLE_PLUGINS));
    // Optional: when the variable is set, each drawn ticket is also saved there for looking at.
    const QString outDir = qEnvironmentVariable("FAREBOARD_TICKET_PNG_DIR");
    for (const QString& name : {u"plain.4RI"_s, u"full.4RI"_s}) {
        QString why;
        const auto plugin = ticket::loadPlugin(samples.filePath(name), &why);
        ASSERT_TRUE(plugin) << name.toStdString() << ": " << why.toStdString();
        EXPECT_EQ(plugin->info.printsDate, 1);
        EXPECT_EQ(plugin->info.printsStopName, 1);
        EXPECT_FALSE(plugin->notes.isEmpty());
        // A plug-in without companies is still drawn once, as company 0. The type is spelled out
        // because std::max cannot deduce one from an int and a qsizetype.
        for (qint16 company = 0; company < std::max<qsizetype>(1, plugin->companies.size()); ++company) {
            QImage image;
            ticket::renderTicket(
                *plugin, {u"みずたま市役所前"_s, u"04-05-2009"_s, u"08:30:15"_s, 12, 7, 4, company}, image);
            EXPECT_EQ(image.size(), QSize(plugin->info.width, plugin->info.height));
            // A twentieth of the slip must be dark; for 100 by 200 that is more than 1000 pixels,
            // so a nearly blank ticket fails.
            EXPECT_GT(darkPixels(image, image.rect()), image.width() * image.height() / 20);
            // The name is cut at its first dot, so company 1 of full.4RI becomes full-1.png.
            if (!outDir.isEmpty())
                image.save(QDir(outDir).filePath(
                    QStringLiteral("%1-%2.png").arg(name.section(u'.', 0, 0)).arg(company)));
        }
    }
    const auto full = ticket::loadPlugin(samples.filePath(u"full.4RI"_s));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->info.printsBarcode, 1);
    EXPECT_EQ(full->info.printsTime, 1);
    EXPECT_EQ(full->info.printsRoute, 1);
    EXPECT_GE(full->info.switchableCompanies, 2);
}
