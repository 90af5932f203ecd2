// The demo's sample tickets as the console's preview shows them: whole, without scrolling.
#include "board/BacklightState.h"
#include "console/ConsoleWindow.h"
#include "settings/DemoSettings.h"
#include "settings/SettingsValues.h"
#include "ticket/PluginCache.h"
#include "ticket/TicketPlugin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

const QString kSamples = QStringLiteral(FAREBOARD_SAMPLES_DIR);

// Runs the sample plug-ins through one console in turn, so each size must also replace the one
// before it.
TEST(DemoPreview, EverySampleTicketFitsTheConsolesPreviewWithoutScrolling)
{
    // A fixed date keeps the demo settings the same on whatever day the test runs.
    const OptionValues demo
        = settingsschema::valuesOf(demosettings::demoSettings(kSamples, QDate(2026, 12, 20))).options;
    QStringList plugins {demo.ticketPreview.pluginPath};
    for (const QString& name :
        QDir(kSamples + QStringLiteral("/plugins")).entryList({QStringLiteral("*.4RI")}))
        plugins.append(kSamples + QStringLiteral("/plugins/") + name);
    // Without this count an unreadable or empty folder would leave only the demo's own plug-in,
    // and the loop would pass having checked little.
    ASSERT_EQ(plugins.size(), 3); // the demo's own and both samples

    BacklightState backlight;
    ticket::PluginCache cache;
    ConsoleWindow console(backlight, cache);
    console.findChild<QAbstractButton*>(QStringLiteral("Check4"))->click(); // the preview drawer open
    console.show();
    auto* view = console.findChild<QScrollArea*>(QStringLiteral("previewView"));
    ASSERT_NE(view, nullptr);
    for (const QString& path : plugins) {
        QString why;
        const auto plugin = ticket::loadPlugin(path, &why);
        ASSERT_TRUE(plugin) << path.toStdString() << ": " << why.toStdString();
        console.setPreviewSize(plugin->info.width, plugin->info.height);
        // Lets pending layout and resize events run, so the sizes read below belong to this
        // plug-in.
        QApplication::processEvents();
        const QSize shown = view->widget()->size();
        // The picture must have its full size first; otherwise a shrunken one would satisfy the
        // fit checks below.
        EXPECT_EQ(shown, QSize(plugin->info.width, plugin->info.height)) << path.toStdString();
        EXPECT_LE(shown.width(), view->viewport()->width()) << path.toStdString();
        EXPECT_LE(shown.height(), view->viewport()->height()) << path.toStdString();
        // A maximum of 0 leaves the bar no range, so there is nothing to scroll to.
        EXPECT_EQ(view->verticalScrollBar()->maximum(), 0) << path.toStdString();
        EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0) << path.toStdString();
    }
}

} // namespace
