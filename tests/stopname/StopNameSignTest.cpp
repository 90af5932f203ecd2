#include "stopname/StopNameSign.h"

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

// The two faces must be installed under these names. Qt silently substitutes another font for an
// unknown family, which would make the reference glyphs meaningless;
// ReferenceFacesDifferForTheTestCharacters catches the case where both names end up with the same
// face.
const QString kGothic = QStringLiteral("IPAGothic");
const QString kMincho = QStringLiteral("IPAMincho");

// Colours are held with red in the lowest byte, while QRgb has red above green and blue, so the
// bytes are picked apart and swapped. For example 0x0000BEFF gives red 0xFF, green 0xBE, blue 0.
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
        // The inner block destroys the painter, and so finishes the drawing, before the pixels are
        // read below.
        QPainter p(&img);
        QFont f(family);
        f.setPixelSize(px);
        f.setBold(bold);
        // Smoothing must be off because only pure black counts as a dot further down: a grey edge
        // pixel would be taken as unlit and the glyph would lose dots.
        f.setStyleStrategy(QFont::NoAntialias);
        f.setHintingPreference(QFont::PreferFullHinting);
        p.setFont(f);
        p.setPen(Qt::black);
        // drawText takes the baseline, not the top edge, so the ascent is added to put the
        // character box at row top.
        p.drawText(QPointF(0, top + p.fontMetrics().ascent()), text);
    }
    // The mask drops the alpha byte, which is 0xFF in an RGB32 image and would otherwise keep
    // black from comparing equal to 0.
    Grid g {};
    for (int i = 0; i < 14; ++i)
        for (int j = 0; j < 14; ++j)
            g[i][j] = (img.pixel(i, j) & 0xFFFFFF) == 0;
    return g;
}

// Counts lit dots, so that a test can reject a glyph that came out blank or nearly so.
int dotCount(const Grid& g)
{
    int n = 0;
    for (const auto& col : g)
        for (bool b : col)
            n += b;
    return n;
}

// One character as it should stand on the strip: x is the left edge in strip pixels and may lie
// outside it, colour has red in the low byte as in rgb().
struct Cell {
    int x;
    Grid dots;
    qint32 colour;
};

// The strip as it must look: backColour with each cell's dots as 2 x 2 squares on a 3-pixel grid.
QImage expectedStrip(int width, qint32 back, const std::vector<Cell>& cells)
{
    // The strip is 40 pixels high whatever its width. Only lit dots are painted, so cells may
    // overlap without one erasing another; a cell's 14th column starts at x + 39, which is where
    // the next cell begins at pitch 39.
    QImage img(width, 40, QImage::Format_RGB32);
    img.fill(rgb(back));
    for (const Cell& c : cells)
        for (int i = 0; i < 14; ++i)
            for (int j = 0; j < 14; ++j)
                if (c.dots[i][j])
                    for (int dx = 0; dx < 2; ++dx)
                        for (int dy = 0; dy < 2; ++dy) {
                            const int x = c.x + 3 * i + dx;
                            const int y = 3 * j + dy;
                            // Clipping is needed even for cells that fit: row 13 covers y = 39 and
                            // 40, and the second lies below the strip. In the same way column 13
                            // of a cell at 351 covers x = 390 and 391, both beyond a 390-pixel
                            // strip.
                            if (x >= 0 && x < width && y < 40) img.setPixel(x, y, rgb(c.colour));
                        }
    return img;
}

// Number of pixels that differ (0 when equal), so a failure says how far off the drawing is.
int diff(const QImage& a, const QImage& b)
{
    // Pictures of different size give -1, which also fails a comparison with 0 and keeps pixel()
    // from reading outside the smaller one.
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// The normal character: 13 pixels high, starting at row 1, so that row 0 of the grid stays free
// above the character box.
Grid name13(const QString& family, const QString& text, bool bold = false)
{
    return glyph(family, 13, bold, 1, text);
}

// The default colours, repeated here as plain numbers so that the expected pictures do not take
// them from the sign under test.
constexpr qint32 kBack = 0x00808080;
constexpr qint32 kFore = 0x0000BEFF;
constexpr qint32 kPrefix = 0x0079B9FF;

// --- properties and persistence ------------------------------------------------------------------

TEST(StopNameSignProperties, Defaults)
{
    StopNameSign s;
    EXPECT_EQ(s.backColour(), 0x00808080);
    EXPECT_EQ(s.foreColour(), 0x0000BEFF);
    EXPECT_EQ(s.prefixColour(), 0x0079B9FF);
    EXPECT_EQ(s.scrollSpeed(), 5);
    EXPECT_EQ(s.scrollStartWait(), 1500);
    EXPECT_EQ(s.appearance(), 1);
    EXPECT_EQ(s.fontMode(), 0);
    EXPECT_EQ(s.prefixMode(), 0);
    EXPECT_EQ(s.prefixFontMode(), 0);
    EXPECT_FALSE(s.fontBold());
    EXPECT_FALSE(s.prefixBold());
    EXPECT_EQ(s.size(), QSize(390, 39));
    EXPECT_EQ(s.stripImage().size(), QSize(390, 40));
}

TEST(StopNameSignProperties, PrefixModeSetterLimit)
{
    const std::pair<qint16, qint16> cases[]
        = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 0}, {-32768, 0}, {32767, 0}};
    for (const auto& [in, stored] : cases) {
        StopNameSign s;
        // Starting from 1 shows that an out-of-range value really stores 0; a setter that merely
        // ignored it would leave 1 behind.
        s.setPrefixMode(1);
        s.setPrefixMode(in);
        EXPECT_EQ(s.prefixMode(), stored) << "set " << in;
    }
}

TEST(StopNameSignProperties, NoSetterRedrawsTheSign)
{
    StopNameSign s;
    s.setStopName(QStringLiteral("駅前"));
    const QImage before = s.stripImage().copy();
    s.setForeColour(0x000000FF);
    s.setPrefixColour(0x0000FF00);
    s.setFontMode(1);
    s.setFontBold(true);
    s.setPrefixMode(2);
    s.setPrefixFontMode(2);
    s.setPrefixBold(true);
    s.setScrollSpeed(2000);
    s.setScrollStartWait(0);
    EXPECT_EQ(diff(s.stripImage(), before), 0);
    EXPECT_EQ(s.stripLeft(), 0);
    EXPECT_FALSE(s.isScrolling());
}

TEST(StopNameSignProperties, BackColorAndAppearanceEraseTheStrip)
{
    StopNameSign s;
    s.setStopName(QStringLiteral("駅前"));
    s.setBackColour(0x00203040);
    EXPECT_EQ(diff(s.stripImage(), expectedStrip(390, 0x00203040, {})), 0);
    EXPECT_EQ(s.backColour(), 0x00203040);
    // Frame row 39 gets no strip row, because the frame shows the strip moved up by one, so its
    // colour has to come from the background directly.
    EXPECT_EQ(s.frameImage().pixel(389, 39), rgb(0x00203040));

    // The name is set again because the colour change has just wiped the strip; without it the
    // next check would pass on a strip that was blank already.
    s.setStopName(QStringLiteral("駅前"));
    s.setAppearance(0);
    EXPECT_EQ(s.appearance(), 0);
    EXPECT_EQ(diff(s.stripImage(), expectedStrip(390, 0x00203040, {})), 0);
}

TEST(StopNameSignProperties, FontBoldGoesToTheScratchAtOnce)
{
    StopNameSign s;
    EXPECT_FALSE(s.scratchFont().bold());
    s.setFontBold(true);
    EXPECT_TRUE(s.scratchFont().bold());
    s.setFontBold(false);
    EXPECT_FALSE(s.scratchFont().bold());
}

// --- layout on the strip --------------------------------------------------------------------------

std::vector<Cell> gothicCells(const QStringList& chars, int x0, int pitch)
{
    std::vector<Cell> out;
    for (int i = 0; i < chars.size(); ++i)
        out.push_back({x0 + i * pitch, name13(kGothic, chars.at(i)), kFore});
    return out;
}

// Splits by UTF-16 unit, which equals one character for the names used here; a character that
// needs a surrogate pair would be cut in two.
QStringList chars(const QString& s)
{
    QStringList out;
    for (QChar c : s)
        out.append(QString(c));
    return out;
}

TEST(StopNameSignLayout, ShortNamesAtTheirFixedPositions)
{
    const struct {
        QString name;
        bool prefix;
        // Left edge of the first cell and distance between cells, in strip pixels. A cell is 39
        // wide, so the ten-character case fills the sign exactly: 10 * 39 = 390. With the prefix
        // in the first 78 pixels, fewer characters fit.
        int x0, pitch;
    } cases[] = {
        {QStringLiteral("系統選別中"), false, 59, 58}, // x = 59, 117, 175, 233, 291
        {QStringLiteral("駅"), false, 175, 0}, {QStringLiteral("駅"), true, 215, 0},
        {QStringLiteral("市役所前"), true, 97, 78},
        {QStringLiteral("中央図書館前広場東口"), false, 0, 39}, // ten characters at pitch 39 from 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        StopNameSign s;
        // Must come before the name, since changing the prefix mode does not redraw. Mode 2 draws
        // both prefix characters at full size.
        s.setPrefixMode(c.prefix ? 2 : 0);
        s.setStopName(c.name);
        EXPECT_FALSE(s.isScrolling());
        EXPECT_EQ(s.stripLeft(), 0);
        std::vector<Cell> want = gothicCells(chars(c.name), c.x0, c.pitch);
        if (c.prefix) {
            want.push_back({0, name13(kGothic, QStringLiteral("次")), kPrefix});
            want.push_back({39, name13(kGothic, QStringLiteral("は")), kPrefix});
        }
        EXPECT_EQ(diff(s.stripImage(), expectedStrip(390, kBack, want)), 0);
    }
}

TEST(StopNameSignLayout, LongNamesGetAWideStripAndScroll)
{
    {
        // Nine characters with the prefix: drawn at left edge 0 on a 429-pixel strip, then the
        // scroll's first pass starts at once from the right edge.
        StopNameSign s;
        s.setPrefixMode(2);
        s.setScrollSpeed(2000);
        const QString name = QStringLiteral("中央図書館前広場東");
        s.setStopName(name);
        // Two prefix cells and nine characters make 11 * 39 = 429, wider than the 390-pixel sign,
        // so the name has to scroll.
        EXPECT_EQ(s.stripWidth(), 429);
        EXPECT_TRUE(s.isScrolling());
        // The first pass is made inside setStopName(): 390 minus 2000 div 200 = 10 gives 380.
        EXPECT_EQ(s.stripLeft(), 380);
        std::vector<Cell> want = gothicCells(chars(name), 78, 39);
        want.push_back({0, name13(kGothic, QStringLiteral("次")), kPrefix});
        want.push_back({39, name13(kGothic, QStringLiteral("は")), kPrefix});
        EXPECT_EQ(diff(s.stripImage(), expectedStrip(429, kBack, want)), 0);
    }
    {
        // Eleven characters without the prefix start outside the right edge.
        StopNameSign s;
        const QString name = QStringLiteral("中央図書館前広場東口南");
        s.setStopName(name);
        EXPECT_EQ(s.stripWidth(), 429);
        EXPECT_TRUE(s.isScrolling());
        EXPECT_EQ(s.stripLeft(), 390); // scrollSpeed 5: the first pass moves by 5 div 200 = 0
        EXPECT_EQ(diff(s.stripImage(), expectedStrip(429, kBack, gothicCells(chars(name), 0, 39))), 0);
        // The frame shows nothing of it yet.
        EXPECT_EQ(diff(s.frameImage(), expectedStrip(390, kBack, {})), 0);
    }
}

TEST(StopNameSignLayout, OddByteCountPairsTheHalfWidthCharacter)
{
    StopNameSign s;
    // Full-width characters count two bytes and half-width ones one, so 3 * 2 + 1 = 7 and c = 7
    // div 2 = 3. Three characters stand at 97, 175 and 253; the same pitch of 78 puts the odd
    // fourth cell at 331, where it ends at 370 and still fits.
    s.setStopName(QStringLiteral("バス停A")); // 7 bytes: c = 3, four cells, the last at 97 + 3 * 78
    std::vector<Cell> want = gothicCells(chars(QStringLiteral("バス停")), 97, 78);
    want.push_back({331, name13(kGothic, QStringLiteral("A")), kFore});
    EXPECT_EQ(diff(s.stripImage(), expectedStrip(390, kBack, want)), 0);

    // A half-width character before a full-width one keeps that character whole. "1丁目" has 5
    // bytes (c = 2) but three cells; at the places for two characters "目" would stand at 409,
    // off the sign, so the three cells take the places of three characters.
    StopNameSign t;
    t.setStopName(QStringLiteral("1丁目"));
    std::vector<Cell> want2 = {{97, name13(kGothic, QStringLiteral("1")), kFore},
        {175, name13(kGothic, QStringLiteral("丁")), kFore},
        {253, name13(kGothic, QStringLiteral("目")), kFore}};
    EXPECT_EQ(diff(t.stripImage(), expectedStrip(390, kBack, want2)), 0);
    EXPECT_FALSE(t.isScrolling());
}

TEST(StopNameSignLayout, EveryCellOfANameWithHalfWidthCharactersIsShown)
{
    const struct {
        QString name;
        bool prefix;
        QStringList cells;
        // Places of the next longer name, used where those for the byte count fail. "A駅" has 3
        // bytes, so c = 1 with pitch 0, and takes the places for two: 97 and 253. "本町1丁目" has 9
        // bytes, so c = 4, and 97 + 4 * 78 = 409 is off the sign; the places for five are 97, 155,
        // 213, 271 and 329.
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
        StopNameSign s;
        s.setPrefixMode(c.prefix ? 2 : 0);
        s.setStopName(c.name);
        EXPECT_FALSE(s.isScrolling());
        std::vector<Cell> want = gothicCells(c.cells, c.x0, c.pitch);
        if (c.prefix) {
            want.push_back({0, name13(kGothic, QStringLiteral("次")), kPrefix});
            want.push_back({39, name13(kGothic, QStringLiteral("は")), kPrefix});
        }
        EXPECT_EQ(diff(s.stripImage(), expectedStrip(390, kBack, want)), 0);
    }
    // Ten characters and a half-width one: the eleventh cell does not fit, so the name scrolls.
    StopNameSign s;
    // 21 bytes give c = 10, which alone would suggest a name that fits. The cell count of eleven
    // has to decide, giving the 429-pixel strip.
    s.setStopName(QStringLiteral("中央図書館前広場東口A"));
    EXPECT_TRUE(s.isScrolling());
    EXPECT_EQ(s.stripWidth(), 429);
}

TEST(StopNameSignLayout, EmptyNameErasesTheSign)
{
    StopNameSign s;
    s.setStopName(QStringLiteral("系統選別中"));
    s.setStopName(QString());
    EXPECT_EQ(diff(s.stripImage(), expectedStrip(390, kBack, {})), 0);
    EXPECT_EQ(diff(s.frameImage(), expectedStrip(390, kBack, {})), 0);
    // The strip must be back at the left edge as well as blank, so that the next short name shows
    // at its proper place.
    EXPECT_EQ(s.stripLeft(), 0);
}

// --- dots and fonts -----------------------------------------------------------------------------------

TEST(StopNameSignDots, ReferenceFacesDifferForTheTestCharacters)
{
    // The face checks below mean something only if the two faces draw these differently.
    for (const QString& c : {QStringLiteral("駅"), QStringLiteral("あ"), QStringLiteral("１"),
             QStringLiteral("A"), QStringLiteral("次"), QStringLiteral("は")}) {
        // If a face were missing and both names fell back to the same font, the grids would be
        // equal and every face check below would pass whatever face the sign chose.
        EXPECT_NE(name13(kGothic, c), name13(kMincho, c)) << c.toStdString();
        EXPECT_GT(dotCount(name13(kGothic, c)), 10) << c.toStdString();
    }
    // The bold tests need the same assurance: the bold glyph must differ from the normal one.
    EXPECT_NE(name13(kGothic, QStringLiteral("駅"), true), name13(kGothic, QStringLiteral("駅")));
}

TEST(StopNameSignDots, EachBlackPixelOfACellBecomesATwoByTwoDotOnAThreePixelGrid)
{
    StopNameSign s;
    s.setForeColour(0x00123456);
    s.drawCell(100, 0, QStringLiteral("駅"));
    EXPECT_EQ(diff(s.stripImage(),
                  expectedStrip(390, kBack, {{100, name13(kGothic, QStringLiteral("駅")), 0x00123456}})),
        0);
    // Cells off the strip are clipped, not wrapped.
    s.drawCell(380, 0, QStringLiteral("駅"));
    s.drawCell(-30, 0, QStringLiteral("駅"));
    EXPECT_EQ(s.stripImage().size(), QSize(390, 40));
    // An empty cell draws nothing and leaves a white scratch.
    const QImage before = s.stripImage().copy();
    s.drawCell(0, 0, QString());
    EXPECT_EQ(diff(s.stripImage(), before), 0);
    EXPECT_EQ(s.scratchImage().pixel(5, 5), qRgb(255, 255, 255));
}

TEST(StopNameSignDots, ReplacedCharacters)
{
    const std::pair<QString, QString> cases[]
        = {{QStringLiteral("丨"), QStringLiteral("ー")}, {QStringLiteral("｜"), QStringLiteral("－")},
            {QStringLiteral("↓"), QStringLiteral("→")}, {QStringLiteral("↑"), QStringLiteral("←")}};
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(from.toStdString());
        StopNameSign s;
        s.drawCell(0, 0, from);
        // Makes sure that the two characters differ in the reference face; otherwise the
        // comparison that follows would also pass if no replacement took place.
        EXPECT_NE(name13(kGothic, from), name13(kGothic, to));
        EXPECT_EQ(diff(s.stripImage(), expectedStrip(390, kBack, {{0, name13(kGothic, to), kFore}})), 0);
    }
}

TEST(StopNameSignDots, FontModeChoosesTheFaceByTheFirstCode)
{
    const QString kanji = QStringLiteral("駅"), kana = QStringLiteral("あ"), digit = QStringLiteral("１"),
                  latin = QStringLiteral("A");
    const struct {
        // Modes 0 and 1 use one face throughout. Mode 2 gives mincho to kana and full-width digits
        // only, mode 3 is its reverse, and mode 4 gives gothic to full-width digits only. The
        // half-width "A" goes with the kanji in each mode tested, and the values outside the list,
        // -1 and 5, act like 0.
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
        StopNameSign s;
        s.setFontMode(c.mode);
        s.drawCell(0, 0, c.text);
        EXPECT_EQ(diff(s.stripImage(), expectedStrip(390, kBack, {{0, name13(c.face, c.text), kFore}})), 0);
    }
}

TEST(StopNameSignDots, PrefixFacesSizesAndColour)
{
    const struct {
        // The prefix has its own table: each of its two characters has its face chosen separately,
        // and the meaning of a number differs from that of the name's font mode.
        qint16 fontMode;
        const QString& tsugi;
        const QString& wa;
    } faces[] = {{0, kGothic, kGothic}, {1, kGothic, kMincho}, {2, kMincho, kMincho}, {3, kMincho, kGothic}};
    for (const auto& f : faces) {
        for (qint16 mode : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "TsugiwaFontMode " << f.fontMode << " TsugiwaMode " << mode);
            StopNameSign s;
            s.setPrefixMode(mode);
            s.setPrefixFontMode(f.fontMode);
            s.setPrefixColour(0x00FF0000);
            // Called directly, without a name, so the strip holds nothing but the two prefix
            // cells.
            s.drawPrefix();
            // prefixMode 1 draws a smaller "は" (8 pt = 11 px) placed low.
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

TEST(StopNameSignDots, PrefixFontModeOutsideTheListKeepsTheScratchFace)
{
    StopNameSign s;
    s.setFontMode(1);
    s.drawCell(200, 0, QStringLiteral("駅")); // leaves the scratch in the mincho face
    s.setPrefixMode(2);
    // -1 selects no face, so both prefix characters take whatever the scratch last used. The name
    // cell drawn above makes that mincho, which differs from the gothic of a fresh sign and so
    // shows that the face was carried over.
    s.setPrefixFontMode(-1);
    s.drawPrefix();
    EXPECT_EQ(diff(s.stripImage(),
                  expectedStrip(390, kBack,
                      {{200, name13(kMincho, QStringLiteral("駅")), kFore},
                          {0, name13(kMincho, QStringLiteral("次")), kPrefix},
                          {39, name13(kMincho, QStringLiteral("は")), kPrefix}})),
        0);
}

TEST(StopNameSignDots, NameAndPrefixBoldAreSeparate)
{
    // The two flags are opposite in both rounds, so using one for the other, or letting the
    // prefix's weight carry over to the name, fails in at least one of them.
    for (bool nameBold : {true, false}) {
        SCOPED_TRACE(nameBold);
        StopNameSign s;
        s.setPrefixMode(2);
        s.setFontBold(nameBold);
        s.setPrefixBold(!nameBold);
        s.setStopName(QStringLiteral("駅"));
        EXPECT_EQ(diff(s.stripImage(),
                      expectedStrip(390, kBack,
                          {{0, name13(kGothic, QStringLiteral("次"), !nameBold), kPrefix},
                              {39, name13(kGothic, QStringLiteral("は"), !nameBold), kPrefix},
                              {215, name13(kGothic, QStringLiteral("駅"), nameBold), kFore}})),
            0);
    }
}

// --- frame and control ------------------------------------------------------------------------------

TEST(StopNameSignFrame, ControlShowsStripRowsOneToThirtyNine)
{
    StopNameSign s;
    s.setBackColour(0x00202020);
    s.setStopName(QStringLiteral("系統選別中"));
    const QImage frame = s.frameImage();
    const QImage& strip = s.stripImage();
    // The frame is 40 rows high but the control only 39. Frame row y shows strip row y + 1, so
    // strip row 0 is never seen, and frame row 39 is plain background that the control does not
    // show.
    ASSERT_EQ(frame.size(), QSize(390, 40));
    for (int y = 0; y < 39; ++y)
        for (int x = 0; x < 390; ++x)
            ASSERT_EQ(frame.pixel(x, y), strip.pixel(x, y + 1)) << x << "," << y;
    for (int x = 0; x < 390; ++x)
        ASSERT_EQ(frame.pixel(x, 39), rgb(0x00202020));

    // On a high-density screen each sign pixel becomes a whole square of screen pixels.
    const QPixmap grabbed = s.grab();
    // The pixel-by-pixel mapping below holds only for whole scales: at scale 2, screen columns 6
    // and 7 both show sign column 3. Any other factor stops the test here;
    // SignFillsItsWindowAtEveryScale handles those.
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

TEST(StopNameSignFrame, SignFillsItsWindowAtEveryScale)
{
    // Ten characters from x = 0 reach the right edge of the sign; at any screen density (run again
    // at 150 %) the window shows the frame pixel for pixel, sampled at each sign pixel's centre.
    StopNameSign s;
    s.setBackColour(0x00202020);
    s.setStopName(QStringLiteral("中央図書館前広場東口"));
    const QImage frame = s.frameImage();
    const QPixmap grabbed = s.grab();
    const qreal dpr = grabbed.devicePixelRatio();
    const QImage shot = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), (QSizeF(390, 39) * dpr).toSize());
    int wrong = 0;
    for (int y = 0; y < 39; ++y)
        for (int x = 0; x < 390; ++x) {
            // Sampling at the centre avoids pixel edges that fall between screen pixels. At 1.5,
            // sign column 1 reads screen column int(2.25) = 2 and column 389 reads 584 of 585. The
            // min() keeps rounding from ever reading past the last column or row.
            const int sx = std::min(int((x + 0.5) * dpr), shot.width() - 1);
            const int sy = std::min(int((y + 0.5) * dpr), shot.height() - 1);
            wrong += shot.pixel(sx, sy) != frame.pixel(x, y);
        }
    EXPECT_EQ(wrong, 0) << "scale " << dpr;
}

TEST(StopNameSignFrame, FrameShowsBackColorWhereTheStripIsNot)
{
    StopNameSign s;
    s.setScrollSpeed(2000);
    s.setStopName(QStringLiteral("中央図書館前広場東口南")); // 429 px, first pass at 380
    // With the strip's left edge at 380, only its first ten columns are in view: frame column x
    // shows strip column x - 380, one row further down as usual.
    const QImage frame = s.frameImage();
    for (int x = 0; x < 380; ++x)
        ASSERT_EQ(frame.pixel(x, 10), rgb(kBack));
    for (int y = 0; y < 39; ++y)
        for (int x = 380; x < 390; ++x)
            ASSERT_EQ(frame.pixel(x, y), s.stripImage().pixel(x - 380, y + 1));
}

// --- scrolling -------------------------------------------------------------------------------------

const QString kLong1 = QStringLiteral("中央図書館前広場東口南");
// Also eleven characters, hence the same 429-pixel strip, so after a change from one long name to
// the other only the dots tell which is shown.
const QString kLong2 = QStringLiteral("市立総合病院前県庁北口");

// The sign on a clock the test moves by hand; run() lets ms elapse and delivers the timer's tick.
struct ClockedSign {
    // Declared before the sign because the sign's clock reads it: members are built in this order
    // and destroyed in reverse, so now exists for as long as the sign does. The clock captures
    // this, so the object must stay where it was made.
    qint64 now = 0;
    StopNameSign sign;
    ClockedSign()
    {
        sign.setScrollClock([this] { return now; });
    }
    // Calls the tick by hand, with no event loop running. One pass is due per millisecond. A pass
    // moves the strip by scrollSpeed div 200 whole pixels and shows it, then adds scrollSpeed /
    // 200 with its fraction for the next one. At speed 200 that gives 389, 387, 385 and so on.
    void run(qint64 ms)
    {
        now += ms;
        sign.scrollTick();
    }
};

TEST(StopNameSignScroll, SpeedZeroBecomesOneThroughTheProperty)
{
    StopNameSign s;
    s.setScrollSpeed(0);
    s.setStopName(QStringLiteral("駅前")); // short: no scroll, scrollSpeed untouched
    EXPECT_EQ(s.scrollSpeed(), 0);
    s.setStopName(kLong1);
    EXPECT_EQ(s.scrollSpeed(), 1);
}

TEST(StopNameSignScroll, LongThenLongThenShort)
{
    ClockedSign c;
    StopNameSign& s = c.sign;
    s.setScrollSpeed(200);
    s.setStopName(kLong1);
    EXPECT_EQ(s.stripLeft(), 389);
    c.run(100);
    // 100 passes of 2 pixels each. They start at once: the default start wait of 1500 ms does not
    // hold back the first run across the sign.
    EXPECT_EQ(s.stripLeft(), 389 - 200);

    // A new long name replaces the scroll: drawn afresh, from the right edge again.
    s.setStopName(kLong2);
    EXPECT_TRUE(s.isScrolling());
    EXPECT_EQ(s.stripLeft(), 389);
    EXPECT_EQ(diff(s.stripImage(), expectedStrip(429, kBack, gothicCells(chars(kLong2), 0, 39))), 0);
    c.run(10);
    EXPECT_EQ(s.stripLeft(), 369);

    // A short name ends it for good.
    s.setStopName(QStringLiteral("駅前"));
    EXPECT_FALSE(s.isScrolling());
    EXPECT_EQ(s.stripLeft(), 0);
    EXPECT_EQ(s.stripWidth(), 390);
    // A late tick after the scroll has ended must change nothing, however much time has gone by.
    c.run(5000);
    EXPECT_EQ(s.stripLeft(), 0);
    EXPECT_EQ(
        diff(s.stripImage(), expectedStrip(390, kBack, gothicCells(chars(QStringLiteral("駅前")), 97, 156))),
        0);
}

TEST(StopNameSignScroll, EmptyNameEndsTheScroll)
{
    ClockedSign c;
    StopNameSign& s = c.sign;
    s.setScrollSpeed(200);
    s.setStopName(kLong1);
    c.run(50);
    s.setStopName(QString());
    EXPECT_FALSE(s.isScrolling());
    EXPECT_EQ(s.stripLeft(), 0);
    c.run(5000);
    EXPECT_EQ(s.stripLeft(), 0);
}

TEST(StopNameSignScroll, SpeedAndPauseAreReadLive)
{
    ClockedSign c;
    StopNameSign& s = c.sign;
    s.setScrollSpeed(200);
    s.setScrollStartWait(0);
    s.setStopName(kLong1); // pass 1 at 389
    c.run(9); // passes 2..10: 391 - 2k
    EXPECT_EQ(s.stripLeft(), 371);
    s.setScrollSpeed(2000); // no restart: from pos 370 on by 20 per pass
    c.run(1);
    EXPECT_EQ(s.stripLeft(), 360);
    // At -420 the 429-pixel strip still shows its last 9 pixels. The next pass would reach -440,
    // beyond its full width, and that is what sends it back to the right edge.
    c.run(39); // pass 50 at 360 - 20 * 39 = -420 ... pass 50 is the 40th at 2000
    EXPECT_EQ(s.stripLeft(), -420);
    s.setScrollStartWait(300);
    c.run(1); // out: back to the right edge, pausing 300 ms
    EXPECT_EQ(s.stripLeft(), 390);
    c.run(299);
    EXPECT_EQ(s.stripLeft(), 390);
    c.run(1);
    // 370 and not 380: the pass that showed 390 had already added its second half-step of 10, and
    // this one moves another 10 before showing.
    EXPECT_EQ(s.stripLeft(), 370);
}

TEST(StopNameSignScroll, SpeedChangeKeepsThePassesMadeSoFar)
{
    // Passes due before the change run at the old speed: a slow strip does not jump ahead.
    ClockedSign c;
    StopNameSign& s = c.sign;
    s.setScrollSpeed(1);
    s.setStopName(kLong1); // pass 1 at t = 0
    // Moves the clock without a tick, so the setter itself has to make the overdue passes before
    // it takes the new speed. Made at 2000, they would move 20 pixels each and throw the strip far
    // to the left.
    c.now += 150; // passes 2..151 due, all at scrollSpeed 1 (not yet delivered)
    s.setScrollSpeed(2000);
    EXPECT_EQ(s.stripLeft(), 389); // 390 - 150 * 0.005 = 389.25
    c.run(1); // pass 152 at 2000: 389.245 - 10, then 10 more per pass
    EXPECT_EQ(s.stripLeft(), 379);
}

TEST(StopNameSignScroll, AStallIsNotMadeUp)
{
    ClockedSign c;
    StopNameSign& s = c.sign;
    s.setScrollSpeed(200);
    s.setStopName(kLong1); // pass 1 at 389; the timer is armed for the display rate (16 ms)
    c.run(5000); // the thread was blocked: only 16 + 100 ms of passes are made
    // 116 passes after the first make 117, so 391 - 234 = 157. The remaining time is dropped, not
    // saved up: the next 16 ms bring exactly 16 more passes, to 391 - 266 = 125.
    EXPECT_EQ(s.stripLeft(), 391 - 2 * 117);
    c.run(16);
    EXPECT_EQ(s.stripLeft(), 391 - 2 * 133);
}

TEST(StopNameSignScroll, TheTimerMovesTheStrip)
{
    StopNameSign s;
    s.setScrollSpeed(2000);
    s.setStopName(kLong1);
    const qint32 start = s.stripLeft();
    QElapsedTimer t;
    t.start();
    // Here the sign keeps its real clock and timer, so events must be processed for anything to
    // move. The loop ends at the first movement; the 5 seconds are only a limit that keeps a dead
    // timer from hanging the test.
    while (s.stripLeft() == start && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_LT(s.stripLeft(), start);
    EXPECT_TRUE(s.isScrolling());
}

} // namespace
