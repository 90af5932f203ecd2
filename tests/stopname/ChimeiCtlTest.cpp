/*
 * Tests a 390 x 39 sign that draws a stop name as coloured dots on an off-screen strip and scrolls
 * names too long to fit. The expected pictures are built apart from the control: a character is
 * rendered small, its black pixels become a grid, the grids are painted as dots at given places,
 * and the result is compared with the strip pixel by pixel. Most scroll tests move a clock by hand
 * and deliver the tick themselves, which makes positions exact; the last one lets the real timer
 * run.
 */
#include "ChimeiCtl_KX.h"
#include "PropertyBag.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Grid = std::array<std::array<bool, 14>, 14>; // [column][row]

// The face tables further down hold references to these two names, so they must stay objects that
// live as long as the program.
const QString kGothic = QStringLiteral("IPAGothic");
const QString kMincho = QStringLiteral("IPAMincho");

// Colours are stored with red in the lowest byte, as 0x00BBGGRR. 0x0000BEFF therefore gives red
// 255, green 190, blue 0.
QRgb rgb(qint32 bgr)
{
    return qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The reference glyph: text in an IPA face (named directly, not through the Windows names), black on
// white without smoothing, the top of its character box at row top.
Grid glyph(const QString& family, int px, bool bold, int top, const QString& text)
{
    QImage img(14, 14, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The painter lives in a block of its own so that drawing has ended before the pixels are
        // read.
        QPainter p(&img);
        QFont f(family);
        f.setPixelSize(px);
        f.setBold(bold);
        // Smoothing would give grey edge pixels, and the test for pure black below would lose them
        // as dots.
        f.setStyleStrategy(QFont::NoAntialias);
        f.setHintingPreference(QFont::PreferFullHinting);
        p.setFont(f);
        p.setPen(Qt::black);
        // drawText() takes the baseline, so the ascent is added to bring the top of the character
        // box to the wanted row.
        p.drawText(QPointF(0, top + p.fontMetrics().ascent()), text);
    }
    // Indexed column first, like pixel(x, y); swapping the two would turn the character on its
    // side.
    Grid g {};
    for (int i = 0; i < 14; ++i)
        for (int j = 0; j < 14; ++j)
            g[i][j] = (img.pixel(i, j) & 0xFFFFFF) == 0;
    return g;
}

// Tells a drawn character from a blank one.
int dotCount(const Grid& g)
{
    int n = 0;
    for (const auto& col : g)
        for (bool b : col)
            n += b;
    return n;
}

struct Cell {
    // Left edge on the strip in pixels. It may lie so that part of the cell falls outside, because
    // the drawing below clips.
    int x;
    Grid dots;
    qint32 colour;
};

// The strip as it must look: BackColor with each cell's dots as 2 x 2 squares on a 3-pixel grid.
QImage expectedStrip(int width, qint32 back, const std::vector<Cell>& cells)
{
    QImage img(width, 40, QImage::Format_RGB32);
    img.fill(rgb(back));
    for (const Cell& c : cells)
        for (int i = 0; i < 14; ++i)
            for (int j = 0; j < 14; ++j)
                if (c.dots[i][j])
                    for (int dx = 0; dx < 2; ++dx)
                        for (int dy = 0; dy < 2; ++dy) {
                            // For a cell at 100, dot column 2 covers pixels 106 and 107; pixel 108
                            // stays in the back colour as the gap.
                            const int x = c.x + 3 * i + dx;
                            const int y = 3 * j + dy;
                            // setPixel() must not be called outside the image, and cells near the
                            // right edge do reach past it.
                            if (x >= 0 && x < width && y < 40) img.setPixel(x, y, rgb(c.colour));
                        }
    return img;
}

// Number of pixels that differ (0 when equal), so a failure says how far off the drawing is.
int diff(const QImage& a, const QImage& b)
{
    // Different sizes give -1, which can never pass for "equal", and the loops below may then
    // index both images alike.
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

Grid name13(const QString& family, const QString& text, bool bold = false)
{
    // Characters of the name are 13 pixels high and begin one dot row down, so row 0 of the grid
    // lies above the character box.
    return glyph(family, 13, bold, 1, text);
}

// The same values as the control's defaults, so a test that sets no colours can use them for the
// expected picture.
constexpr qint32 kBack = 0x00808080;
constexpr qint32 kFore = 0x0000BEFF;
constexpr qint32 kTsugiwa = 0x0079B9FF;

// --- properties and persistence ------------------------------------------------------------------

TEST(ChimeiCtlProperties, Defaults)
{
    ChimeiCtl_KX s;
    EXPECT_EQ(s.BackColor(), 0x00808080);
    EXPECT_EQ(s.ForeColor(), 0x0000BEFF);
    EXPECT_EQ(s.TsugiwaColor(), 0x0079B9FF);
    EXPECT_EQ(s.Speed(), 5);
    EXPECT_EQ(s.ScrollStartWait(), 1500);
    EXPECT_EQ(s.Mode(), 0);
    EXPECT_EQ(s.Appearance(), 1);
    EXPECT_EQ(s.FontMode(), 0);
    EXPECT_EQ(s.TsugiwaMode(), 0);
    EXPECT_EQ(s.TsugiwaFontMode(), 0);
    EXPECT_FALSE(s.FontBold());
    EXPECT_FALSE(s.TsugiwaBold());
    EXPECT_EQ(s.size(), QSize(390, 39));
    // The strip is one line taller than the control that shows it, which the frame tests rely on.
    EXPECT_EQ(s.stripImage().size(), QSize(390, 40));
}

TEST(ChimeiCtlProperties, TsugiwaModeSetterLimit)
{
    const std::pair<qint16, qint16> cases[]
        = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 0}, {-32768, 0}, {32767, 0}};
    for (const auto& [in, stored] : cases) {
        ChimeiCtl_KX s;
        // Starts from 1 so that the cases with an expected 0 prove something: a value outside 0 to
        // 2 is stored as 0, not ignored with the old value kept.
        s.setTsugiwaMode(1);
        s.setTsugiwaMode(in);
        EXPECT_EQ(s.TsugiwaMode(), stored) << "set " << in;
    }
}

TEST(ChimeiCtlProperties, EverySetterRecordsTheChangeUnderItsName)
{
    ChimeiCtl_KX s;
    QStringList names;
    // Collects the names in the order they arrive, so a missing, doubled or misnamed notice shows
    // in the joined text.
    QObject::connect(&s, &ChimeiCtl_KX::propertyChanged, [&](const QString& n) { names.append(n); });
    // The twelve values all differ from the defaults, so each call is a real change.
    s.setBackColor(1);
    s.setForeColor(2);
    s.setSpeed(3);
    s.setScrollStartWait(4);
    s.setMode(5);
    s.setAppearance(0);
    s.setFontMode(1);
    s.setFontBold(true);
    s.setTsugiwaMode(2);
    s.setTsugiwaColor(6);
    s.setTsugiwaFontMode(3);
    s.setTsugiwaBold(true);
    EXPECT_EQ(names.join(u','),
        QStringLiteral("BackColor,ForeColor,Speed,ScrollStartWait,Mode,Appearance,FontMode,FontBold,"
                       "TsugiwaMode,TsugiwaColor,TsugiwaFontMode,TsugiwaBold"));
}

TEST(ChimeiCtlProperties, WritesOnlyNonDefaultsAndReadsThemBack)
{
    ChimeiCtl_KX fresh;
    PropertyBag empty;
    // A fresh control leaves the bag empty, because a value equal to its default is not written.
    fresh.writeProperties(empty);
    EXPECT_EQ(empty.size(), 0);

    ChimeiCtl_KX a;
    a.setBackColor(0x00102030);
    a.setForeColor(0x00405060);
    a.setSpeed(2000);
    a.setScrollStartWait(0);
    a.setMode(7);
    a.setAppearance(0);
    a.setFontMode(4);
    a.setFontBold(true);
    a.setTsugiwaMode(2);
    a.setTsugiwaColor(0x00708090);
    // Stored as -1 and read back as -1: unlike TsugiwaMode, this property has no limit in its
    // setter.
    a.setTsugiwaFontMode(-1);
    a.setTsugiwaBold(true);
    PropertyBag bag;
    a.writeProperties(bag);
    // The order of the keys is compared too, not just which ones are there.
    EXPECT_EQ(bag.keys(),
        QStringList({QStringLiteral("BackColor"), QStringLiteral("ForeColor"), QStringLiteral("Speed"),
            QStringLiteral("ScrollStartWait"), QStringLiteral("Mode"), QStringLiteral("Appearance"),
            QStringLiteral("FontMode"), QStringLiteral("FontBold"), QStringLiteral("TsugiwaMode"),
            QStringLiteral("TsugiwaColor"), QStringLiteral("TsugiwaFontMode"),
            QStringLiteral("TsugiwaBold")}));

    ChimeiCtl_KX b;
    b.readProperties(bag);
    EXPECT_EQ(b.BackColor(), 0x00102030);
    EXPECT_EQ(b.ForeColor(), 0x00405060);
    EXPECT_EQ(b.Speed(), 2000);
    EXPECT_EQ(b.ScrollStartWait(), 0);
    EXPECT_EQ(b.Mode(), 7);
    EXPECT_EQ(b.Appearance(), 0);
    EXPECT_EQ(b.FontMode(), 4);
    EXPECT_TRUE(b.FontBold());
    // Reading has to pass the bold flag on to the scratch font, as the setter does, or the next
    // drawing would use the old weight.
    EXPECT_TRUE(b.scratchFont().bold());
    EXPECT_EQ(b.TsugiwaMode(), 2);
    EXPECT_EQ(b.TsugiwaColor(), 0x00708090);
    EXPECT_EQ(b.TsugiwaFontMode(), -1);
    EXPECT_TRUE(b.TsugiwaBold());
    // The strip is already in the colour just read, with no name set and no setter called.
    EXPECT_EQ(b.stripImage().pixel(0, 0), rgb(0x00102030));

    // Reading the defaults back removes what was stored.
    fresh.writeProperties(bag);
    // Writing a default removes an older entry under that key. Without this the bag would bring
    // back a value that had since been reset.
    EXPECT_EQ(bag.size(), 0);
}

TEST(ChimeiCtlProperties, ReadStoresHostValuesAsTheyAreAndDefaultsMissingKeys)
{
    PropertyBag bag;
    bag.set(QStringLiteral("tsugiwamode"), 3); // keys match without regard to case
    bag.set(QStringLiteral("SPEED"), 0);
    ChimeiCtl_KX s;
    // Moves ForeColor off its default first. The bag has no such key, so reading must put the
    // default back rather than leave this white.
    s.setForeColor(0x00FFFFFF);
    s.readProperties(bag);
    // The setter would have turned 3 into 0; reading goes past that limit.
    EXPECT_EQ(s.TsugiwaMode(), 3);
    // Zero is kept as read. It is raised to 1 later, when a scroll begins.
    EXPECT_EQ(s.Speed(), 0);
    EXPECT_EQ(s.ForeColor(), 0x0000BEFF);
    EXPECT_EQ(s.ScrollStartWait(), 1500);
}

TEST(ChimeiCtlProperties, NoSetterRedrawsTheSign)
{
    ChimeiCtl_KX s;
    s.SetChimei(QStringLiteral("駅前"));
    // A copy with pixels of its own, so later painting on the strip cannot show up in the picture
    // it is compared with.
    const QImage before = s.stripImage().copy();
    // Ten setters follow, and BackColor and Appearance are left out because those two do erase the
    // strip. New values take effect at the next drawing.
    s.setForeColor(0x000000FF);
    s.setTsugiwaColor(0x0000FF00);
    s.setFontMode(1);
    s.setFontBold(true);
    s.setTsugiwaMode(2);
    s.setTsugiwaFontMode(2);
    s.setTsugiwaBold(true);
    s.setSpeed(2000);
    s.setScrollStartWait(0);
    s.setMode(3);
    EXPECT_EQ(diff(s.stripImage(), before), 0);
    EXPECT_EQ(s.stripLeft(), 0);
    EXPECT_FALSE(s.isScrolling());
}

TEST(ChimeiCtlProperties, BackColorAndAppearanceEraseTheStrip)
{
    ChimeiCtl_KX s;
    s.SetChimei(QStringLiteral("駅前"));
    s.setBackColor(0x00203040);
    // No cells in the expected picture: the name is gone and is not redrawn on the new colour.
    EXPECT_EQ(diff(s.stripImage(), expectedStrip(390, 0x00203040, {})), 0);
    EXPECT_EQ(s.BackColor(), 0x00203040);
    EXPECT_EQ(s.frameImage().pixel(389, 39), rgb(0x00203040));

    // Draws the name again, since the change of BackColor has just erased it and Appearance needs
    // something to erase.
    s.SetChimei(QStringLiteral("駅前"));
    s.setAppearance(0);
    EXPECT_EQ(s.Appearance(), 0);
    EXPECT_EQ(diff(s.stripImage(), expectedStrip(390, 0x00203040, {})), 0);
}

// The weight reaches the font at once although nothing is redrawn, so a direct DrawDot40() right
// after the setter already uses it.
TEST(ChimeiCtlProperties, FontBoldGoesToTheScratchAtOnce)
{
    ChimeiCtl_KX s;
    EXPECT_FALSE(s.scratchFont().bold());
    s.setFontBold(true);
    EXPECT_TRUE(s.scratchFont().bold());
    s.setFontBold(false);
    EXPECT_FALSE(s.scratchFont().bold());
}

// --- layout on the strip --------------------------------------------------------------------------

std::vector<Cell> gothicCells(const QStringList& chars, int x0, int pitch)
{
    // Cell i stands at x0 + i * pitch, so a pitch of 0 will do for a single character.
    std::vector<Cell> out;
    for (int i = 0; i < chars.size(); ++i)
        out.push_back({x0 + i * pitch, name13(kGothic, chars.at(i)), kFore});
    return out;
}

// Splits by UTF-16 unit, which gives whole characters for the names used here.
QStringList chars(const QString& s)
{
    QStringList out;
    for (QChar c : s)
        out.append(QString(c));
    return out;
}

// The fewer the characters, the wider the pitch. With the prefix, 次 and は take the places at 0 and
// 39 and the name keeps to the right of them: a lone 駅 moves from 175 to 215.
TEST(ChimeiCtlLayout, ShortNamesAtTheirFixedPositions)
{
    const struct {
        QString name;
        bool prefix;
        int x0, pitch;
    } cases[] = {
        {QStringLiteral("系統選別中"), false, 59, 58}, // x = 59, 117, 175, 233, 291
        {QStringLiteral("駅"), false, 175, 0}, {QStringLiteral("駅"), true, 215, 0},
        {QStringLiteral("市役所前"), true, 97, 78},
        {QStringLiteral("中央図書館前広場東口"), false, 0, 39}, // ten characters at pitch 39 from 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ChimeiCtl_KX s;
        // Mode 2 draws the prefix with both characters in full size, which is why name13() serves
        // for them below.
        s.setTsugiwaMode(c.prefix ? 2 : 0);
        s.SetChimei(c.name);
        EXPECT_FALSE(s.isScrolling());
        EXPECT_EQ(s.stripLeft(), 0);
        std::vector<Cell> want = gothicCells(chars(c.name), c.x0, c.pitch);
        if (c.prefix) {
            // Added apart from the name because the prefix has a colour of its own.
            want.push_back({0, name13(kGothic, QStringLiteral("次")), kTsugiwa});
            want.push_back({39, name13(kGothic, QStringLiteral("は")), kTsugiwa});
        }
        EXPECT_EQ(diff(s.stripImage(), expectedStrip(390, kBack, want)), 0);
    }
}

TEST(ChimeiCtlLayout, LongNamesGetAWideStripAndScroll)
{
    {
        // Nine characters with the prefix: drawn at left edge 0 on a 429-pixel strip, then the
        // scroll's first pass starts at once from the right edge.
        ChimeiCtl_KX s;
        // Two prefix cells and nine characters make 11 cells of 39 pixels, that is 429, which is
        // more than the sign's 390.
        s.setTsugiwaMode(2);
        s.setSpeed(2000);
        const QString name = QStringLiteral("中央図書館前広場東");
        s.SetChimei(name);
        EXPECT_EQ(s.stripWidth(), 429);
        EXPECT_TRUE(s.isScrolling());
        // The first pass moves the strip by 2000 div 200 = 10 from the right edge: 390 - 10 = 380.
        EXPECT_EQ(s.stripLeft(), 380);
        std::vector<Cell> want = gothicCells(chars(name), 78, 39);
        want.push_back({0, name13(kGothic, QStringLiteral("次")), kTsugiwa});
        want.push_back({39, name13(kGothic, QStringLiteral("は")), kTsugiwa});
        EXPECT_EQ(diff(s.stripImage(), expectedStrip(429, kBack, want)), 0);
    }
    {
        // Eleven characters without the prefix start outside the right edge.
        ChimeiCtl_KX s;
        const QString name = QStringLiteral("中央図書館前広場東口南");
        s.SetChimei(name);
        EXPECT_EQ(s.stripWidth(), 429);
        EXPECT_TRUE(s.isScrolling());
        EXPECT_EQ(s.stripLeft(), 390); // Speed 5: the first pass moves by 5 div 200 = 0
        // The whole name is on the strip from the start; scrolling moves the finished picture and
        // does not draw it piece by piece.
        EXPECT_EQ(diff(s.stripImage(), expectedStrip(429, kBack, gothicCells(chars(name), 0, 39))), 0);
        // The frame shows nothing of it yet.
        EXPECT_EQ(diff(s.frameImage(), expectedStrip(390, kBack, {})), 0);
    }
}

TEST(ChimeiCtlLayout, OddByteCountPairsTheHalfWidthCharacter)
{
    ChimeiCtl_KX s;
    s.SetChimei(QStringLiteral("バス停A")); // 7 bytes: c = 3, four cells, the last at 97 + 3 * 78
    std::vector<Cell> want = gothicCells(chars(QStringLiteral("バス停")), 97, 78);
    // A half-width character takes a full cell of its own, at 97 + 3 * 78 = 331.
    want.push_back({331, name13(kGothic, QStringLiteral("A")), kFore});
    EXPECT_EQ(diff(s.stripImage(), expectedStrip(390, kBack, want)), 0);

    // A half-width character before a full-width one keeps that character whole. "1丁目" has 5
    // bytes (c = 2) but three cells; at the places for two characters "目" would stand at 409,
    // off the sign, so the three cells take the places of three characters.
    ChimeiCtl_KX t;
    t.SetChimei(QStringLiteral("1丁目"));
    // The places for three characters, 97, 175 and 253, so the last cell ends well inside the
    // sign.
    std::vector<Cell> want2 = {{97, name13(kGothic, QStringLiteral("1")), kFore},
        {175, name13(kGothic, QStringLiteral("丁")), kFore},
        {253, name13(kGothic, QStringLiteral("目")), kFore}};
    EXPECT_EQ(diff(t.stripImage(), expectedStrip(390, kBack, want2)), 0);
    EXPECT_FALSE(t.isScrolling());
}

TEST(ChimeiCtlLayout, EveryCellOfANameWithHalfWidthCharactersIsShown)
{
    const struct {
        QString name;
        bool prefix;
        // The cells one by one, written out because a half-width character takes a cell just as a
        // full-width one does.
        QStringList cells;
        int x0, pitch;
    } cases[] = {
        // At the places for one character both cells would stand at 175.
        {QStringLiteral("A駅"), false, {QStringLiteral("A"), QStringLiteral("駅")}, 97, 156},
        // With the prefix the fifth cell would start at 409.
        {QStringLiteral("本町1丁目"), true,
            {QStringLiteral("本"), QStringLiteral("町"), QStringLiteral("1"), QStringLiteral("丁"),
                QStringLiteral("目")},
            97, 58},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ChimeiCtl_KX s;
        s.setTsugiwaMode(c.prefix ? 2 : 0);
        s.SetChimei(c.name);
        EXPECT_FALSE(s.isScrolling());
        // Two cells from 97 at pitch 156 stand at 97 and 253. Five with the prefix at pitch 58
        // stand at 97, 155, 213, 271 and 329, all on the sign.
        std::vector<Cell> want = gothicCells(c.cells, c.x0, c.pitch);
        if (c.prefix) {
            want.push_back({0, name13(kGothic, QStringLiteral("次")), kTsugiwa});
            want.push_back({39, name13(kGothic, QStringLiteral("は")), kTsugiwa});
        }
        EXPECT_EQ(diff(s.stripImage(), expectedStrip(390, kBack, want)), 0);
    }
    // Ten characters and a half-width one: the eleventh cell does not fit, so the name scrolls.
    ChimeiCtl_KX s;
    // The name has 21 bytes, and 21 div 2 is 10, a count that would fit. The cells decide instead:
    // 11 * 39 = 429.
    s.SetChimei(QStringLiteral("中央図書館前広場東口A"));
    EXPECT_TRUE(s.isScrolling());
    EXPECT_EQ(s.stripWidth(), 429);
}

TEST(ChimeiCtlLayout, EmptyNameErasesTheSign)
{
    ChimeiCtl_KX s;
    // Puts a name on the strip first, so that the empty one has something to erase.
    s.SetChimei(QStringLiteral("系統選別中"));
    s.SetChimei(QString());
    EXPECT_EQ(diff(s.stripImage(), expectedStrip(390, kBack, {})), 0);
    EXPECT_EQ(diff(s.frameImage(), expectedStrip(390, kBack, {})), 0);
    EXPECT_EQ(s.stripLeft(), 0);
}

// --- dots and fonts -----------------------------------------------------------------------------------

TEST(ChimeiCtlDots, ReferenceFacesDifferForTheTestCharacters)
{
    // The face checks below mean something only if the two faces draw these differently.
    for (const QString& c : {QStringLiteral("駅"), QStringLiteral("あ"), QStringLiteral("１"),
             QStringLiteral("A"), QStringLiteral("次"), QStringLiteral("は")}) {
        // Qt quietly takes another face when a named font is not installed. Both names could then
        // give the same picture, and the face tests would prove nothing.
        EXPECT_NE(name13(kGothic, c), name13(kMincho, c)) << c.toStdString();
        // Guards against blank characters, which would make two pictures agree without anything
        // being drawn.
        EXPECT_GT(dotCount(name13(kGothic, c)), 10) << c.toStdString();
    }
    // The same guard for the weight: the bold tests need a character that looks different in bold.
    EXPECT_NE(name13(kGothic, QStringLiteral("駅"), true), name13(kGothic, QStringLiteral("駅")));
}

TEST(ChimeiCtlDots, DrawDot40PutsTwoByTwoDotsOnAThreePixelGrid)
{
    ChimeiCtl_KX s;
    s.setForeColor(0x00123456);
    // Called directly, so the cell goes where the first argument says, without the layout that
    // SetChimei() applies.
    s.DrawDot40(100, 0, QStringLiteral("駅"));
    EXPECT_EQ(diff(s.stripImage(),
                  expectedStrip(390, kBack, {{100, name13(kGothic, QStringLiteral("駅")), 0x00123456}})),
        0);
    // Cells off the strip are clipped, not wrapped.
    s.DrawDot40(380, 0, QStringLiteral("駅"));
    // At -30 the first ten dot columns lie left of the strip, and column 10 lands on pixel 0. At
    // 380 above, the columns from the fifth on fall off the right side.
    s.DrawDot40(-30, 0, QStringLiteral("駅"));
    EXPECT_EQ(s.stripImage().size(), QSize(390, 40));
    // An empty cell draws nothing and leaves a white scratch.
    const QImage before = s.stripImage().copy();
    // Drawing an empty text is no way to erase: the strip keeps what it had, although the scratch
    // is wiped.
    s.DrawDot40(0, 0, QString());
    EXPECT_EQ(diff(s.stripImage(), before), 0);
    EXPECT_EQ(s.scratchImage().pixel(5, 5), qRgb(255, 255, 255));
}

TEST(ChimeiCtlDots, ReplacedCharacters)
{
    const std::pair<QString, QString> cases[]
        = {{QStringLiteral("丨"), QStringLiteral("ー")}, {QStringLiteral("｜"), QStringLiteral("－")},
            {QStringLiteral("↓"), QStringLiteral("→")}, {QStringLiteral("↑"), QStringLiteral("←")}};
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(from.toStdString());
        ChimeiCtl_KX s;
        s.DrawDot40(0, 0, from);
        // If the two characters looked alike, the comparison below could not tell whether the
        // replacement was made.
        EXPECT_NE(name13(kGothic, from), name13(kGothic, to));
        EXPECT_EQ(diff(s.stripImage(), expectedStrip(390, kBack, {{0, name13(kGothic, to), kFore}})), 0);
    }
}

// Of the texts tried here, mode 2 gives the mincho face to kana and full-width digits, mode 3 to
// kanji and Latin letters, and mode 4 to all but the full-width digit. Mode 1 is mincho
// throughout, and values outside the list, such as -1 and 5, fall back to gothic.
TEST(ChimeiCtlDots, FontModeChoosesTheFaceByTheFirstCode)
{
    const QString kanji = QStringLiteral("駅"), kana = QStringLiteral("あ"), digit = QStringLiteral("１"),
                  latin = QStringLiteral("A");
    const struct {
        qint16 mode;
        QString text;
        const QString& face;
    } cases[] = {
        {0, kanji, kGothic},
        {0, kana, kGothic},
        {-1, kana, kGothic},
        {5, kanji, kGothic},
        {1, kanji, kMincho},
        {1, latin, kMincho},
        {2, kanji, kGothic},
        {2, kana, kMincho},
        {2, digit, kMincho},
        {2, latin, kGothic},
        {3, kanji, kMincho},
        {3, kana, kGothic},
        {3, digit, kGothic},
        {3, latin, kMincho},
        {4, kanji, kMincho},
        {4, kana, kMincho},
        {4, digit, kGothic},
        {4, latin, kMincho},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "FontMode " << c.mode << " " << c.text.toStdString());
        ChimeiCtl_KX s;
        s.setFontMode(c.mode);
        // A new control for each case, so no face left in the scratch by the case before can make
        // this one pass.
        s.DrawDot40(0, 0, c.text);
        EXPECT_EQ(diff(s.stripImage(), expectedStrip(390, kBack, {{0, name13(c.face, c.text), kFore}})), 0);
    }
}

TEST(ChimeiCtlDots, PrefixFacesSizesAndColour)
{
    const struct {
        // The mode picks the two faces separately: modes 1 and 3 mix them, so a mistake that used
        // one face for both characters would show there.
        qint16 fontMode;
        const QString& tsugi;
        const QString& wa;
    } faces[] = {{0, kGothic, kGothic}, {1, kGothic, kMincho}, {2, kMincho, kMincho}, {3, kMincho, kGothic}};
    for (const auto& f : faces) {
        for (qint16 mode : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "TsugiwaFontMode " << f.fontMode << " TsugiwaMode " << mode);
            ChimeiCtl_KX s;
            s.setTsugiwaMode(mode);
            s.setTsugiwaFontMode(f.fontMode);
            // Pure blue in this byte order, far from the default prefix colour and from ForeColor,
            // so a mix-up of the two would show.
            s.setTsugiwaColor(0x00FF0000);
            s.DrawTsugiwa();
            // Mode 1 draws a smaller "は" (8 pt = 11 px) placed low.
            const Grid wa = mode == 1 ? glyph(f.wa, 11, false, 4, QStringLiteral("は"))
                                      : name13(f.wa, QStringLiteral("は"));
            EXPECT_EQ(
                diff(s.stripImage(),
                    expectedStrip(390, kBack,
                        {{0, name13(f.tsugi, QStringLiteral("次")), 0x00FF0000}, {39, wa, 0x00FF0000}})),
                0);
            // What it leaves behind: 10 pt, not bold.
            EXPECT_EQ(s.scratchFont().pixelSize(), 13);
            EXPECT_FALSE(s.scratchFont().bold());
        }
    }
}

TEST(ChimeiCtlDots, PrefixFontModeOutsideTheListKeepsTheScratchFace)
{
    ChimeiCtl_KX s;
    s.setFontMode(1);
    s.DrawDot40(200, 0, QStringLiteral("駅")); // leaves the scratch in the mincho face
    s.setTsugiwaMode(2);
    // -1 chooses no face, so the prefix takes over whatever the drawing before it left. That makes
    // the order of the two calls part of the result.
    s.setTsugiwaFontMode(-1);
    s.DrawTsugiwa();
    EXPECT_EQ(diff(s.stripImage(),
                  expectedStrip(390, kBack,
                      {{200, name13(kMincho, QStringLiteral("駅")), kFore},
                          {0, name13(kMincho, QStringLiteral("次")), kTsugiwa},
                          {39, name13(kMincho, QStringLiteral("は")), kTsugiwa}})),
        0);
}

TEST(ChimeiCtlDots, NameAndPrefixBoldAreSeparate)
{
    // Runs both ways round, since name and prefix are drawn with the same scratch font: a weight
    // carried over from one to the other would show in one of the two passes.
    for (bool nameBold : {true, false}) {
        SCOPED_TRACE(nameBold);
        ChimeiCtl_KX s;
        s.setTsugiwaMode(2);
        s.setFontBold(nameBold);
        s.setTsugiwaBold(!nameBold);
        s.SetChimei(QStringLiteral("駅"));
        EXPECT_EQ(diff(s.stripImage(),
                      expectedStrip(390, kBack,
                          {{0, name13(kGothic, QStringLiteral("次"), !nameBold), kTsugiwa},
                              {39, name13(kGothic, QStringLiteral("は"), !nameBold), kTsugiwa},
                              {215, name13(kGothic, QStringLiteral("駅"), nameBold), kFore}})),
            0);
    }
}

// --- frame and control ------------------------------------------------------------------------------

TEST(ChimeiCtlFrame, ControlShowsStripRowsOneToThirtyNine)
{
    ChimeiCtl_KX s;
    s.setBackColor(0x00202020);
    s.SetChimei(QStringLiteral("系統選別中"));
    const QImage frame = s.frameImage();
    const QImage& strip = s.stripImage();
    ASSERT_EQ(frame.size(), QSize(390, 40));
    for (int y = 0; y < 39; ++y)
        for (int x = 0; x < 390; ++x)
            ASSERT_EQ(frame.pixel(x, y), strip.pixel(x, y + 1)) << x << "," << y;
    for (int x = 0; x < 390; ++x)
        ASSERT_EQ(frame.pixel(x, 39), rgb(0x00202020));

    // On a high-density screen each sign pixel becomes a whole square of screen pixels.
    const QPixmap grabbed = s.grab();
    // grab() returns screen pixels. The cast drops a fraction, and the check below stops the test
    // at a scale such as 1.5 instead of comparing the wrong pixels.
    const int scale = int(grabbed.devicePixelRatio());
    ASSERT_EQ(grabbed.devicePixelRatio(), qreal(scale)) << "whole-number scale factors only";
    const QImage shot = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(390, 39) * scale);
    int wrong = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            wrong += shot.pixel(x, y) != frame.pixel(x / scale, y / scale);
    EXPECT_EQ(wrong, 0);
}

TEST(ChimeiCtlFrame, SignFillsItsWindowAtEveryScale)
{
    // Ten characters from x = 0 reach the right edge of the sign; at any screen density (run again
    // at 150 %) the window shows the frame pixel for pixel, sampled at each sign pixel's centre.
    ChimeiCtl_KX s;
    s.setBackColor(0x00202020);
    s.SetChimei(QStringLiteral("中央図書館前広場東口"));
    const QImage frame = s.frameImage();
    const QPixmap grabbed = s.grab();
    const qreal dpr = grabbed.devicePixelRatio();
    const QImage shot = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
    // At 1.5 this is 585 x 59: 39 * 1.5 = 58.5 is rounded up, so the window can hold half a line
    // more than the sign fills.
    ASSERT_EQ(shot.size(), (QSizeF(390, 39) * dpr).toSize());
    int wrong = 0;
    for (int y = 0; y < 39; ++y)
        for (int x = 0; x < 390; ++x) {
            // Centres avoid the borders between sign pixels, where rounding could go either way.
            // At 1.5, sign pixel 1 is read at 2.25, that is 2, and pixel 389 at 584, the last
            // column. The limit keeps the index inside the image.
            const int sx = std::min(int((x + 0.5) * dpr), shot.width() - 1);
            const int sy = std::min(int((y + 0.5) * dpr), shot.height() - 1);
            wrong += shot.pixel(sx, sy) != frame.pixel(x, y);
        }
    EXPECT_EQ(wrong, 0) << "scale " << dpr;
}

TEST(ChimeiCtlFrame, FrameShowsBackColorWhereTheStripIsNot)
{
    ChimeiCtl_KX s;
    s.setSpeed(2000);
    s.SetChimei(QStringLiteral("中央図書館前広場東口南")); // 429 px, first pass at 380
    const QImage frame = s.frameImage();
    // The strip's left edge is at 380, so everything before it must be plain background.
    for (int x = 0; x < 380; ++x)
        ASSERT_EQ(frame.pixel(x, 10), rgb(kBack));
    for (int y = 0; y < 39; ++y)
        for (int x = 380; x < 390; ++x)
            ASSERT_EQ(frame.pixel(x, y), s.stripImage().pixel(x - 380, y + 1));
}

// --- scrolling -------------------------------------------------------------------------------------

const QString kLong1 = QStringLiteral("中央図書館前広場東口南");
// Eleven characters like the first long name, so both make a strip of 429 pixels and the same
// positions can be expected.
const QString kLong2 = QStringLiteral("市立総合病院前県庁北口");

// The sign on a clock the test moves by hand; run() lets ms elapse and delivers the timer's tick.
struct ClockedSign {
    // The sign's clock reads this field through the captured this pointer, so a ClockedSign must
    // stay where it was made and not be copied.
    qint64 now = 0;
    ChimeiCtl_KX sign;
    ClockedSign()
    {
        sign.setScrollClock([this] { return now; });
    }
    void run(qint64 ms)
    {
        // Time moves first, then the tick looks at it. No event loop runs in these tests, so the
        // sign's own timer does not add ticks.
        now += ms;
        sign.scrollTick();
    }
};

TEST(ChimeiCtlScroll, SpeedZeroBecomesOneThroughTheProperty)
{
    ChimeiCtl_KX s;
    s.setSpeed(0);
    QStringList names;
    QObject::connect(&s, &ChimeiCtl_KX::propertyChanged, [&](const QString& n) { names.append(n); });
    s.SetChimei(QStringLiteral("駅前")); // short: no scroll, Speed untouched
    // A name that fits never starts the scroll, so the zero is left as the host set it.
    EXPECT_EQ(s.Speed(), 0);
    s.SetChimei(kLong1);
    EXPECT_EQ(s.Speed(), 1);
    // One notice in all: the correction goes through the property and is reported like a change
    // made from outside.
    EXPECT_EQ(names, QStringList {QStringLiteral("Speed")});
}

TEST(ChimeiCtlScroll, LongThenLongThenShort)
{
    ClockedSign c;
    ChimeiCtl_KX& s = c.sign;
    s.setSpeed(200);
    s.SetChimei(kLong1);
    // Speed 200 moves the strip by 200 div 200 = 1 in the first pass: 390 - 1 = 389.
    EXPECT_EQ(s.stripLeft(), 389);
    c.run(100);
    // A pass is due every millisecond and shifts the strip by 2 at this speed, so 100 ms take it
    // 200 to the left.
    EXPECT_EQ(s.stripLeft(), 389 - 200);

    // A new long name replaces the scroll: drawn afresh, from the right edge again.
    s.SetChimei(kLong2);
    EXPECT_TRUE(s.isScrolling());
    // Back at the first position, not going on from 189: the new scroll owes nothing to the old
    // one.
    EXPECT_EQ(s.stripLeft(), 389);
    EXPECT_EQ(diff(s.stripImage(), expectedStrip(429, kBack, gothicCells(chars(kLong2), 0, 39))), 0);
    c.run(10);
    // Ten passes of 2 pixels from 389.
    EXPECT_EQ(s.stripLeft(), 369);

    // A short name ends it for good.
    s.SetChimei(QStringLiteral("駅前"));
    EXPECT_FALSE(s.isScrolling());
    EXPECT_EQ(s.stripLeft(), 0);
    // The strip shrinks back to the width of the sign, so nothing of the long name is left outside
    // it.
    EXPECT_EQ(s.stripWidth(), 390);
    // A tick that arrives late, long after the scroll has ended, must leave the short name where
    // it stands.
    c.run(5000);
    EXPECT_EQ(s.stripLeft(), 0);
    EXPECT_EQ(
        diff(s.stripImage(), expectedStrip(390, kBack, gothicCells(chars(QStringLiteral("駅前")), 97, 156))),
        0);
}

TEST(ChimeiCtlScroll, EmptyNameEndsTheScroll)
{
    ClockedSign c;
    ChimeiCtl_KX& s = c.sign;
    s.setSpeed(200);
    s.SetChimei(kLong1);
    c.run(50);
    // The scroll is under way here, so this checks more than erasing: the strip also has to return
    // to 0 and stay there.
    s.SetChimei(QString());
    EXPECT_FALSE(s.isScrolling());
    EXPECT_EQ(s.stripLeft(), 0);
    c.run(5000);
    EXPECT_EQ(s.stripLeft(), 0);
}

TEST(ChimeiCtlScroll, SpeedAndPauseAreReadLive)
{
    ClockedSign c;
    ChimeiCtl_KX& s = c.sign;
    s.setSpeed(200);
    s.setScrollStartWait(0);
    s.SetChimei(kLong1); // pass 1 at 389
    c.run(9); // passes 2..10: 391 - 2k
    // Pass 10 by the formula above: 391 - 2 * 10 = 371.
    EXPECT_EQ(s.stripLeft(), 371);
    s.setSpeed(2000); // no restart: from pos 370 on by 20 per pass
    c.run(1);
    // The next position was already at 370 when the speed changed. The pass places the strip 10 to
    // the left of it, at 360, and the following passes then go 20 at a time.
    EXPECT_EQ(s.stripLeft(), 360);
    c.run(39); // pass 50 at 360 - 20 * 39 = -420 ... pass 50 is the 40th at 2000
    // The strip is 429 pixels wide, so at -420 its last 9 pixels still show and the round is not
    // over.
    EXPECT_EQ(s.stripLeft(), -420);
    // Set in mid-scroll: the pause is looked up when the strip has gone out, so the new 300 ms
    // apply to the round that is just ending.
    s.setScrollStartWait(300);
    c.run(1); // out: back to the right edge, pausing 300 ms
    EXPECT_EQ(s.stripLeft(), 390);
    c.run(299);
    // One millisecond short of the pause nothing may move; the next one starts the new round.
    EXPECT_EQ(s.stripLeft(), 390);
    c.run(1);
    // The first step after a pause comes out at 370, while a freshly started scroll at this speed
    // begins at 380.
    EXPECT_EQ(s.stripLeft(), 370);
}

TEST(ChimeiCtlScroll, SpeedChangeKeepsThePassesMadeSoFar)
{
    // Passes due before the change run at the old speed: a slow strip does not jump ahead.
    ClockedSign c;
    ChimeiCtl_KX& s = c.sign;
    s.setSpeed(1);
    s.SetChimei(kLong1); // pass 1 at t = 0
    c.now += 150; // passes 2..151 due, all at Speed 1 (not yet delivered)
    // The setter itself first makes the passes that are due, at the old speed, and so the position
    // is right below without any tick.
    s.setSpeed(2000);
    // 389.25 is shown as 389. Had the 150 waiting passes run at the new speed, the strip would
    // have shot far across the sign.
    EXPECT_EQ(s.stripLeft(), 389); // 390 - 150 * 0.005 = 389.25
    c.run(1); // pass 152 at 2000: 389.245 - 10, then 10 more per pass
    EXPECT_EQ(s.stripLeft(), 379);
}

TEST(ChimeiCtlScroll, AStallIsNotMadeUp)
{
    ClockedSign c;
    ChimeiCtl_KX& s = c.sign;
    s.setSpeed(200);
    s.SetChimei(kLong1); // pass 1 at 389; the timer is armed for the display rate (16 ms)
    c.run(5000); // the thread was blocked: only 16 + 100 ms of passes are made
    // Pass 1 and the 116 allowed ones make 117: 391 - 234 = 157. Without the limit, 5000 passes
    // would have carried the strip out of sight.
    EXPECT_EQ(s.stripLeft(), 391 - 2 * 117);
    c.run(16);
    // The time lost is dropped for good: 16 ms later there are exactly 16 passes more, 133 in all,
    // at 391 - 266 = 125.
    EXPECT_EQ(s.stripLeft(), 391 - 2 * 133);
}

TEST(ChimeiCtlScroll, TheTimerMovesTheStrip)
{
    ChimeiCtl_KX s;
    s.setSpeed(2000);
    s.SetChimei(kLong1);
    const qint32 start = s.stripLeft();
    QElapsedTimer t;
    t.start();
    // Stops at the first movement. The limit of 5 seconds keeps a timer that never fires from
    // hanging the run, and the check below then reports it.
    while (s.stripLeft() == start && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_LT(s.stripLeft(), start);
    EXPECT_TRUE(s.isScrolling());
}

} // namespace
