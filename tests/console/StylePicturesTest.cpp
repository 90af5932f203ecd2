// The console's frames are drawn by Fusion from a picture of its own. Read ahead, that picture
// draws the same frame without loading any image-format plug-in; read by the style itself, it
// loads them all. Each test runs in a process of its own, which starts with no plug-in loaded.
#include "widgets/StylePictures.h"

#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleFactory>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// Whether an image-format plug-in is in the process; empty when the system does not say.
std::optional<bool> imagePluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return std::nullopt;
    return maps.readAll().contains("/imageformats/");
}

QImage groupBoxPicture(QStyle* style)
{
    QGroupBox box(QStringLiteral("系統設定"));
    box.setStyle(style);
    box.resize(120, 60);
    return box.grab().toImage();
}

TEST(StylePictures, TheGroupBoxFrameReadAheadIsTheSameWithoutTheImagePlugins)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    if (!fusion) GTEST_SKIP() << "no Fusion style";
    const std::optional<bool> before = imagePluginLoaded();
    if (!before) GTEST_SKIP() << "the process's mapped files are not readable here";
    ASSERT_FALSE(*before);

    stylepictures::preload();
    const QImage readAhead = groupBoxPicture(fusion.get());
    EXPECT_EQ(imagePluginLoaded(), false);

    QPixmapCache::clear();
    const QImage readByTheStyle = groupBoxPicture(fusion.get());
    // The style's own reading asks the plug-ins: what reading ahead spares.
    EXPECT_EQ(imagePluginLoaded(), true);
    EXPECT_EQ(readAhead, readByTheStyle);
}

} // namespace
