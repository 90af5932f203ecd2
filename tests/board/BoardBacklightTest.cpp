// The board's picture and label colour for each backlight level, as the level is selected;
// the picture files and their error numbers.
#include "board/BoardBacklight.h"
#include "board/BacklightState.h"
#include "board/DisplayBoardWindow.h"
#include "board/PictureData.h"
#include "settings/OptionStore.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/Fifo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct Message {
    QString title;
    QString text;
};

QImage solid(int w, int h, QRgb c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// A picture whose every pixel differs from its neighbours' position, to see it is not scaled.
QImage gradient(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 100 + 50));
    return img;
}

QColor labelColour(DisplayBoardWindow& f, int k)
{
    return f.ticketLabel(k)->palette().color(QPalette::WindowText);
}

void expectAllLabels(DisplayBoardWindow& f, const QColor& c)
{
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(labelColour(f, k), c) << "label " << k;
}

class Backlight : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        form.setDialogs(dialogs);
        form.artwork(0) = solid(497, 260, qRgb(10, 0, 0));
        form.artwork(1) = solid(497, 260, qRgb(0, 20, 0));
        form.artwork(2) = solid(497, 260, qRgb(0, 0, 30));
        form.setPicture(form.artwork(0));
        store.ticketNumbers.colours = {0x000000FF, 0x0000FF00, 0x00FF0000}; // red, green, blue
    }
    // "個別に設定する" with the user picture chosen for state index.
    void perState(int index, const QString& file)
    {
        store.boardPictures.source = OptionValues::PictureSource::PerState;
        store.boardPictures.byState[index] = OptionValues::PictureChoice::UserFile;
        store.boardPictures.files[index] = file;
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    void write(const QString& p, const QByteArray& bytes)
    {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Selects the level of index as the console's buttons do.
    void select(int index) { state.select(static_cast<BacklightLevel>(index)); }

    QTemporaryDir dir;
    OptionStore store;
    DisplayBoardWindow form;
    FakeDialogs dialogs;
    BacklightState state;
    BoardBacklight backlight {state, store, form};

    // The boxes the board's dialogs were asked for, each a critical box over the board.
    std::vector<Message> messages() const
    {
        std::vector<Message> shown;
        for (qsizetype i = 0; i < dialogs.texts.size(); ++i) {
            EXPECT_TRUE(dialogs.messages[i].startsWith(QStringLiteral("critical "))) << i;
            EXPECT_EQ(dialogs.owners[std::size_t(i)], &form) << i;
            shown.push_back({dialogs.titles[i], dialogs.texts[i]});
        }
        return shown;
    }
};

// The picture in a file's format, as bytes.
QByteArray encoded(const QImage& img, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format);
    return bytes;
}

// A GIF of 128 colours built by hand (the image writer has no GIF): a clear code before every
// 100 pixels keeps every LZW code 8 bits wide, so each code is one byte.
QByteArray makeGif(int w, int h)
{
    QByteArray g("GIF89a");
    auto le16 = [&g](int v) {
        g.append(char(v & 0xFF));
        g.append(char(v >> 8));
    };
    le16(w);
    le16(h);
    g.append(char(0xF6)); // global colour table of 128 entries
    g.append('\0');
    g.append('\0');
    for (int i = 0; i < 128; ++i) {
        g.append(char(i * 2));
        g.append(char(255 - i * 2));
        g.append(char(i));
    }
    g.append(',');
    le16(0);
    le16(0);
    le16(w);
    le16(h);
    g.append('\0');
    g.append(char(7)); // LZW minimum code size: clear 128, end 129
    QByteArray codes;
    for (int p = 0; p < w * h; ++p) {
        if (p % 100 == 0) codes.append(char(128));
        codes.append(char(((p % w) + (p / w)) % 128));
    }
    codes.append(char(129));
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray part = codes.mid(at, 255);
        g.append(char(part.size()));
        g.append(part);
    }
    g.append('\0');
    g.append(';');
    return g;
}

// An 8-bit run-length BMP of 4 x 2 pixels: two runs per row, end of line, end of bitmap.
QByteArray makeRle8Bmp()
{
    auto le = [](QByteArray& b, quint32 v, int n) {
        for (int i = 0; i < n; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    const QByteArray pixels("\x02\x01\x02\x00\x00\x00\x04\x01\x00\x01", 10);
    QByteArray b("BM");
    le(b, 14 + 40 + 8 + quint32(pixels.size()), 4);
    le(b, 0, 4);
    le(b, 14 + 40 + 8, 4); // pixels behind a palette of two colours
    le(b, 40, 4);
    le(b, 4, 4); // width
    le(b, 2, 4); // height
    le(b, 1, 2);
    le(b, 8, 2); // bits per pixel
    le(b, 1, 4); // RLE8
    le(b, quint32(pixels.size()), 4);
    le(b, 0, 4);
    le(b, 0, 4);
    le(b, 2, 4); // colours used
    le(b, 0, 4);
    b.append(QByteArray("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8)); // red, blue
    b.append(pixels);
    return b;
}

} // namespace

TEST_F(Backlight, builtInPicturesForEveryState)
{
    const QColor colours[3] = {Qt::red, Qt::green, Qt::blue};
    for (qint16 i : {1, 2, 0}) {
        select(i);
        EXPECT_EQ(form.picture(), form.artwork(i)) << i;
        expectAllLabels(form, colours[i]);
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(Backlight, perStateBuiltInIgnoresAFilledInFileName)
{
    const QString file = path("user.bmp");
    ASSERT_TRUE(solid(20, 20, qRgb(1, 2, 3)).save(file, "BMP"));
    store.boardPictures.source = OptionValues::PictureSource::PerState;
    store.boardPictures.files[0] = file; // OFF keeps its built-in picture
    form.setPicture(form.artwork(2));
    select(0);
    EXPECT_EQ(form.picture(), form.artwork(0));
    expectAllLabels(form, Qt::red);
}

TEST_F(Backlight, userPictureIsShownUnscaledFromTheTopLeft)
{
    // Larger than the window: cut at the right and bottom.
    const QString big = path("big.png");
    const QImage large = gradient(600, 300);
    ASSERT_TRUE(large.save(big, "PNG"));
    perState(1, big);
    select(1);
    ASSERT_TRUE(messages().empty());
    EXPECT_EQ(form.picture().size(), QSize(600, 300));
    QImage shot = form.grab().toImage();
    for (const QPoint p : {QPoint(2, 2), QPoint(480, 250), QPoint(300, 100)})
        EXPECT_EQ(shot.pixel(p), large.pixel(p)) << p.x() << "," << p.y();

    // Smaller: the rest of the window shows its own grey.
    const QString small = path("small.jpg");
    ASSERT_TRUE(solid(100, 50, qRgb(200, 0, 0)).save(small, "JPG"));
    perState(2, small);
    select(2);
    ASSERT_TRUE(messages().empty());
    shot = form.grab().toImage();
    EXPECT_GT(qRed(shot.pixel(10, 10)), 150);
    EXPECT_LT(qGreen(shot.pixel(10, 10)), 60);
    const QRgb grey = shot.pixel(480, 250); // no control there
    EXPECT_EQ(qRed(grey), 0xD4);
    EXPECT_EQ(qGreen(grey), 0xD0);
    EXPECT_EQ(qBlue(grey), 0xC8);
    expectAllLabels(form, Qt::blue);
}

TEST_F(Backlight, missingOrHiddenUserFileLeavesThePictureWithoutAMessage)
{
    ASSERT_TRUE(solid(20, 20, qRgb(1, 2, 3)).save(path(".hidden.bmp"), "BMP"));
    for (const QString& file : {path("nothing.bmp"), path(".hidden.bmp"), dir.path(), QString()}) {
        SCOPED_TRACE(file.toStdString());
        form.setPicture(form.artwork(1));
        store.ticketNumbers.colours[2] = 0x00123456;
        perState(2, file);
        select(2);
        EXPECT_EQ(form.picture(), form.artwork(1));
        expectAllLabels(form, QColor(0x56, 0x34, 0x12));
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(Backlight, aFileThatIsNoPictureGivesError481AndStillRecolours)
{
    const QString file = path("notes.bmp");
    write(file, "this is a text file, not a bitmap\r\n");
    perState(2, file);
    select(2);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].title, QStringLiteral("エラー"));
    EXPECT_EQ(messages()[0].text,
        QStringLiteral("エラーです。\r\n\r\nエラーコード：481"
                       "　指定した画像の内容が不正です。この部分では扱えません。"));
    EXPECT_EQ(form.picture(), form.artwork(0));
    expectAllLabels(form, Qt::blue);
}

TEST_F(Backlight, indexOutsideTheThreeStatesChangesNothing)
{
    select(3);
    select(-1);
    EXPECT_EQ(state.level(), BacklightLevel::Off);
    EXPECT_EQ(form.picture(), form.artwork(0));
    expectAllLabels(form, Qt::white);
    EXPECT_TRUE(messages().empty());
}

TEST_F(Backlight, selectingTheLitLevelAgainTakesItsPictureAnew)
{
    // The operator replaced the picture file of the lit level: pressing its button shows it.
    const QString file = path("user.png");
    ASSERT_TRUE(solid(30, 30, qRgb(1, 2, 3)).save(file, "PNG"));
    perState(1, file);
    select(1);
    ASSERT_EQ(form.picture().pixel(0, 0), qRgb(1, 2, 3));
    ASSERT_TRUE(solid(30, 30, qRgb(4, 5, 6)).save(file, "PNG"));
    state.reapply();
    EXPECT_EQ(form.picture().pixel(0, 0), qRgb(4, 5, 6));
}

TEST(BoardPictureFile, fileExistsAndLoaderErrorNumbers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = dir.filePath(QStringLiteral("panel.gif"));
    ASSERT_TRUE(solid(8, 8, qRgb(9, 9, 9)).save(dir.filePath(QStringLiteral("panel.bmp")), "BMP"));
    // A BMP under a .gif name still loads: the content decides.
    ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("panel.bmp")), good));
    const QString text = dir.filePath(QStringLiteral("text.jpg"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no picture");
    }
    const QString empty = dir.filePath(QStringLiteral("empty.bmp"));
    QFile(empty).open(QIODevice::WriteOnly);

    EXPECT_TRUE(fileExists(good));
    EXPECT_FALSE(fileExists(dir.path()));
    EXPECT_FALSE(fileExists(dir.filePath(QStringLiteral("none.bmp"))));
    EXPECT_FALSE(fileExists(QString()));
    EXPECT_FALSE(fileExists(dir.filePath(QStringLiteral("*.bmp")))); // no wildcards

    struct Case {
        QString path;
        int error;
    };
    const Case cases[] = {
        {good, 0},
        {dir.filePath(QStringLiteral("none.bmp")), 53},
        {dir.filePath(QStringLiteral("nofolder/none.bmp")), 76},
        {good + QStringLiteral("/inside.bmp"), 76}, // a file used as a folder
        {dir.path(), 75},
        {text, 481},
        {empty, 481},
    };
    for (const Case& c : cases) {
        QImage img;
        EXPECT_EQ(loadPanelPicture(c.path, img), c.error) << c.path.toStdString();
        EXPECT_EQ(img.isNull(), c.error != 0);
    }
}

TEST_F(Backlight, aCutPictureGivesError481AndTheWindowKeepsItsPicture)
{
    // The first 200 bytes of a real panel picture: its header promises 497 x 260 pixels.
    const QString file = path("cut.bmp");
    write(file, encoded(gradient(497, 260), "BMP").left(200));
    form.setPicture(form.artwork(1));
    perState(2, file);
    select(2);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text,
        QStringLiteral("エラーです。\r\n\r\nエラーコード：481"
                       "　指定した画像の内容が不正です。この部分では扱えません。"));
    EXPECT_EQ(form.picture(), form.artwork(1));
    expectAllLabels(form, Qt::blue);
}

TEST(BoardPictureFile, picturesWithIncompletePixelDataAreNoValidPicture)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage picture = gradient(497, 260);
    const QByteArray bmp24 = encoded(picture, "BMP");
    const QByteArray bmp8 = encoded(picture.convertToFormat(QImage::Format_Indexed8), "BMP");
    const QByteArray bmp1 = encoded(picture.convertToFormat(QImage::Format_Mono), "BMP");
    const QByteArray jpeg = encoded(picture, "JPEG");
    const QByteArray gif = makeGif(97, 60);
    const QByteArray rle = makeRle8Bmp();
    const QByteArray png = encoded(picture, "PNG");
    struct Case {
        const char* name;
        QByteArray bytes;
        int error;
    };
    const Case cases[] = {
        {"whole.bmp", bmp24, 0}, {"header-only.bmp", bmp24.left(200), 481},
        {"half.bmp", bmp24.left(bmp24.size() / 2), 481},
        {"last-byte-missing.bmp", bmp24.left(bmp24.size() - 1), 481},
        {"trailing-bytes.bmp", bmp24 + QByteArray(16, '\0'), 0}, {"whole-8bit.bmp", bmp8, 0},
        {"half-8bit.bmp", bmp8.left(bmp8.size() / 2), 481}, {"whole-1bit.bmp", bmp1, 0},
        {"half-1bit.bmp", bmp1.left(bmp1.size() / 2), 481}, {"whole-rle.bmp", rle, 0},
        {"no-end-mark-rle.bmp", rle.left(rle.size() - 2), 481}, {"whole.jpg", jpeg, 0},
        {"half.jpg", jpeg.left(jpeg.size() / 2), 481},
        {"end-marker-missing.jpg", jpeg.left(jpeg.size() - 2), 481}, {"whole.gif", gif, 0},
        {"half.gif", gif.left(gif.size() / 2), 481},
        {"terminator-missing.gif", gif.left(gif.size() - 2), 481},
        {"no-trailer.gif", gif.left(gif.size() - 1), 0}, // every pixel is there
        {"whole.png", png, 0}, {"half.png", png.left(png.size() / 2), 481}, // the reader itself refuses it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QString::fromLatin1(c.name));
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        QImage img;
        EXPECT_EQ(loadPanelPicture(file, img), c.error);
        EXPECT_EQ(img.isNull(), c.error != 0);
        // Other formats are left to the reader.
        const bool png = QByteArray(c.name).endsWith(".png");
        EXPECT_EQ(pictureDataComplete(c.bytes), c.error == 0 || png);
    }
    // Whole pictures come out as written.
    QImage img;
    ASSERT_EQ(loadPanelPicture(dir.filePath(QStringLiteral("whole.bmp")), img), 0);
    EXPECT_EQ(img.convertToFormat(QImage::Format_RGB32), picture);
    ASSERT_EQ(loadPanelPicture(dir.filePath(QStringLiteral("whole-rle.bmp")), img), 0);
    EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 255)); // bottom row first: the top row is blue
    EXPECT_EQ(img.pixel(3, 1), qRgb(255, 0, 0));
}

TEST(BoardPictureFile, headersThatPromiseTooMuchAreCaughtWithoutOverflow)
{
    // A BMP header claiming 2^31 - 1 pixels square at 32 bits: no file is that long.
    QByteArray b = encoded(solid(4, 4, qRgb(1, 2, 3)), "BMP");
    qToLittleEndian<qint32>(0x7FFFFFFF, b.data() + 18);
    qToLittleEndian<qint32>(-0x7FFFFFFF, b.data() + 22);
    qToLittleEndian<quint16>(32, b.data() + 28);
    EXPECT_FALSE(pictureDataComplete(b));
    // Every cut, wherever it falls (in a header, a length, a table or the pixels), is found, and
    // none reads past the end (the sanitizer build checks that). A GIF needs no trailer.
    struct Whole {
        QByteArray bytes;
        qsizetype optionalTail;
    };
    const Whole whole[] = {{encoded(gradient(40, 30), "BMP"), 0}, {encoded(gradient(40, 30), "JPEG"), 0},
        {makeGif(20, 10), 1}, {makeRle8Bmp(), 0}};
    for (const Whole& w : whole) {
        ASSERT_TRUE(pictureDataComplete(w.bytes));
        for (qsizetype n = 6; n < w.bytes.size() - w.optionalTail; ++n)
            EXPECT_FALSE(pictureDataComplete(w.bytes.left(n)))
                << w.bytes.left(4).toHex().data() << " cut at " << n;
    }
    // Any other content is left to the image reader.
    EXPECT_TRUE(pictureDataComplete(encoded(solid(4, 4, qRgb(1, 2, 3)), "PNG")));
    EXPECT_TRUE(pictureDataComplete(QByteArray("plain text")));
}

TEST(BoardPictureFile, aPipeWhereThePictureShouldBeIsAnAccessErrorAndDoesNotWait)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("panel.bmp"));
    ASSERT_TRUE(fifo::make(path));
    QImage img;
    int error = 0;
    EXPECT_TRUE(fifo::endsInTime(path, [&] { error = loadPanelPicture(path, img); }));
    EXPECT_EQ(error, 75);
    EXPECT_TRUE(img.isNull());
}

TEST(BoardPictureFile, aDeviceThatFailsToReadIsADeviceError)
{
    // Reading the start of a process's own memory file fails with an I/O error on Linux.
    const QString mem = QStringLiteral("/proc/self/mem");
    if (!QFile::exists(mem)) GTEST_SKIP() << "no /proc on this system";
    QImage img;
    EXPECT_EQ(loadPanelPicture(mem, img), 57);
}

TEST(BoardPictureFile, errorTextsByNumber)
{
    const QString head = QStringLiteral("エラーです。\r\n\r\nエラーコード：");
    const QString internal = QStringLiteral(
        "　内部的なエラーです。みずたま鉄道へ報告してください。エラー場所：frmCtl.Option4_Click()");
    const QString notFound = QStringLiteral("　画像ファイルが見つからないか、指定している場所が不正です。");
    const QString device = QStringLiteral("　デバイスエラーもしくは準備が出来ていません。");
    const std::pair<int, QString> cases[] = {
        {7, internal},
        {28, internal},
        {51, internal},
        {53, notFound},
        {75, notFound},
        {76, notFound},
        {57, device},
        {68, device},
        {52, QString()},
        {480, QString()},
    };
    for (const auto& [n, tail] : cases)
        EXPECT_EQ(backlightErrorText(n), head + QString::number(n) + tail) << n;
}
