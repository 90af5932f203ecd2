// MeCab over the dictionary folders it is given: a folder whose name MeCab's argument string
// cannot hold (white space: 80 words overran its table of 64) is passed over, never handed to it.
#include "reading/MecabReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A folder at path holding an (empty) sys.dic, so the reader would try it.
QString dictionaryFolder(const QString& path)
{
    EXPECT_TRUE(QDir().mkpath(path));
    QFile sysDic(path + QStringLiteral("/sys.dic"));
    EXPECT_TRUE(sysDic.open(QIODevice::WriteOnly));
    return path;
}

TEST(MecabReader, AFolderNameMecabsArgumentsCannotHoldIsPassedOver)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString manyWords = dir.filePath(QStringLiteral("dic"));
    for (int i = 0; i < 80; ++i)
        manyWords += QStringLiteral(" w");
    const QString cases[]
        = {dictionaryFolder(manyWords), dictionaryFolder(dir.filePath(QStringLiteral("my dic")))};
    for (const QString& folder : cases) {
        SCOPED_TRACE(QFile::encodeName(folder).size());
        MecabReader passedOver({folder});
        EXPECT_FALSE(passedOver.load());
        EXPECT_TRUE(passedOver.dictionaryDir().isEmpty());

        // The next folder of the list is still tried.
        MecabReader next(QStringList {folder} + MecabReader::debianDictionaryDirs());
        ASSERT_TRUE(next.load());
        EXPECT_TRUE(MecabReader::debianDictionaryDirs().contains(next.dictionaryDir()));
    }
}

} // namespace
