// The board's picture and label colour for each backlight level, as the level is selected;
// the picture files and their error numbers.
#include "BoardBacklight.h"
#include "BacklightState.h"
#include "DisplayBoardWindow.h"
#include "OptionStore.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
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
        form.artwork(0) = solid(497, 260, qRgb(10, 0, 0));
        form.artwork(1) = solid(497, 260, qRgb(0, 20, 0));
        form.artwork(2) = solid(497, 260, qRgb(0, 0, 30));
        form.setPicture(form.artwork(0));
        store.ticketNumbers.colours = {0x000000FF, 0x0000FF00, 0x00FF0000}; // red, green, blue
    }
    // "個別に設定する" with the user picture chosen for state index.
    void perState(int index, const QString& file)
    {
        store.boardPictures.builtInForAll = OptionStore::kNotSelected;
        store.boardPictures.perState = OptionStore::kSelected;
        store.boardPictures.byState[index].builtIn = OptionStore::kNotSelected;
        store.boardPictures.byState[index].userFile = OptionStore::kSelected;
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
    std::vector<Message> messages;
    BacklightState state;
    BoardBacklight backlight {state, store, form, [this](const QString& t, const QString& x) {
                                  messages.push_back({t, x});
                              }};
};

} // namespace

TEST_F(Backlight, builtInPicturesForEveryState)
{
    const QColor colours[3] = {Qt::red, Qt::green, Qt::blue};
    for (qint16 i : {1, 2, 0}) {
        select(i);
        EXPECT_EQ(form.picture(), form.artwork(i)) << i;
        expectAllLabels(form, colours[i]);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(Backlight, perStateBuiltInIgnoresAFilledInFileName)
{
    const QString file = path("user.bmp");
    ASSERT_TRUE(solid(20, 20, qRgb(1, 2, 3)).save(file, "BMP"));
    store.boardPictures.perState = OptionStore::kSelected;
    store.boardPictures.builtInForAll = OptionStore::kNotSelected;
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
    ASSERT_TRUE(messages.empty());
    EXPECT_EQ(form.picture().size(), QSize(600, 300));
    QImage shot = form.grab().toImage();
    for (const QPoint p : {QPoint(2, 2), QPoint(480, 250), QPoint(300, 100)})
        EXPECT_EQ(shot.pixel(p), large.pixel(p)) << p.x() << "," << p.y();

    // Smaller: the rest of the window shows its own grey.
    const QString small = path("small.jpg");
    ASSERT_TRUE(solid(100, 50, qRgb(200, 0, 0)).save(small, "JPG"));
    perState(2, small);
    select(2);
    ASSERT_TRUE(messages.empty());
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
    EXPECT_TRUE(messages.empty());
}

TEST_F(Backlight, aFileThatIsNoPictureGivesError481AndStillRecolours)
{
    const QString file = path("notes.bmp");
    write(file, "this is a text file, not a bitmap\r\n");
    perState(2, file);
    select(2);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, QStringLiteral("エラー"));
    EXPECT_EQ(messages[0].text,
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
    EXPECT_TRUE(messages.empty());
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
