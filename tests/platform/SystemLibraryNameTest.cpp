// A system library is loaded by its one versioned file name: files that differ from it only by a
// missing or extra part (libfoo.so, libfoo, foo.so.2.11 …) in the loader's search folder are not
// taken. The test's search folder is on LD_LIBRARY_PATH (set by its CMake); the library copied
// there is a small one built for it.
#include "platform/PluginLoad.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class SearchFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir folder(QStringLiteral(FB_TINY_SEARCH_DIR));
        for (const QString& f : folder.entryList(QDir::Files))
            folder.remove(f);
    }
    static void place(const QString& fileName)
    {
        ASSERT_TRUE(QFile::copy(
            QStringLiteral(FB_TINY_LIBRARY), QDir(QStringLiteral(FB_TINY_SEARCH_DIR)).filePath(fileName)))
            << fileName.toStdString();
    }
};

TEST(SystemLibraryName, IsTheVersionedFileNameOfThePlatform)
{
    EXPECT_EQ(pluginload::systemFileName(QStringLiteral("zint"), QStringLiteral("2.11")),
        QStringLiteral("libzint.so.2.11"));
    EXPECT_EQ(pluginload::systemFileName(QStringLiteral("sndfile"), QStringLiteral("1")),
        QStringLiteral("libsndfile.so.1"));
}

TEST_F(SearchFolder, NamesOtherThanTheVersionedOneAreNotLoaded)
{
    // Each a name QLibrary would try for "fbtinya" with version "2.11" besides the exact one.
    for (const char* other : {"libfbtinya.so", "libfbtinya", "fbtinya", "fbtinya.so.2.11"})
        place(QString::fromLatin1(other));
    QString error;
    EXPECT_EQ(pluginload::resolveSystem(
                  QStringLiteral("fbtinya"), QStringLiteral("2.11"), "fareboard_tiny_answer", &error),
        nullptr);
    EXPECT_TRUE(error.startsWith(QStringLiteral("ライブラリ fbtinya（版 2.11）を読み込めません: ")))
        << error.toStdString();
}

TEST_F(SearchFolder, TheVersionedFileIsLoaded)
{
    place(QStringLiteral("libfbtinyb.so.2.11"));
    QString error;
    const auto answer = reinterpret_cast<int (*)()>(pluginload::resolveSystem(
        QStringLiteral("fbtinyb"), QStringLiteral("2.11"), "fareboard_tiny_answer", &error));
    ASSERT_NE(answer, nullptr) << error.toStdString();
    EXPECT_EQ(answer(), 42);
}

} // namespace
