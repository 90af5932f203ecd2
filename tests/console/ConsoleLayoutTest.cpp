// The console's layout table against the console it builds: every row is a control at the row's
// place and size with its name, caption and caption size, and every control of the console has
// its row (nothing is placed beside the table).
#include "console/ConsoleLayout.h"
#include "board/BacklightState.h"
#include "console/ConsoleWindow.h"
#include "ticket/PluginCache.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QString captionOf(const QWidget* w)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
    return w->windowTitle();
}

// A part of a list, drop-down or scroll area, or of Qt's own making: not a control of its own.
bool internal(const QWidget* w, const QWidget* console)
{
    for (const QWidget* p = w->parentWidget(); p && p != console; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QComboBox*>(p)) {
            // The ticket's box is the drawer's view's own content, and has its row.
            return w->objectName() != QLatin1String("picSeirikenPrev");
        }
    }
    return w->objectName().startsWith(QLatin1String("qt_"));
}

class ConsoleLayoutTest : public ::testing::Test {
protected:
    BacklightState backlight;
    ticket::PluginCache plugins;
    ConsoleWindow console {backlight, plugins};
};

TEST_F(ConsoleLayoutTest, EveryRowIsAControlWhereTheRowSays)
{
    QList<QWidget*> all = console.findChildren<QWidget*>();
    all.prepend(&console);
    for (const consolelayout::Control& row : consolelayout::controls()) {
        const QString name = QLatin1String(row.name);
        const QString caption = row.caption ? QString::fromUtf8(row.caption) : QString();
        SCOPED_TRACE((name.isEmpty() ? caption : name).toStdString());
        // A caption's row is found by its text, the others by their object name.
        const auto found = std::find_if(all.begin(), all.end(), [&](const QWidget* w) {
            return name.isEmpty()
                ? qobject_cast<const QLabel*>(w) && w->objectName().isEmpty() && captionOf(w) == caption
                : w->objectName() == name;
        });
        ASSERT_NE(found, all.end());
        const QWidget* w = *found;
        if (!row.rect.isNull()) {
            EXPECT_EQ(w->geometry(), row.rect);
        }
        if (row.caption) {
            EXPECT_EQ(captionOf(w), caption);
        }
        if (const char* accessible = row.accessibleName ? row.accessibleName : row.caption) {
            EXPECT_EQ(w->accessibleName(), QString::fromUtf8(accessible));
        }
        if (row.fontPixels > 0) {
            EXPECT_EQ(w->font().pixelSize(), row.fontPixels);
        }
    }
}

TEST_F(ConsoleLayoutTest, EveryControlOfTheConsoleHasItsRow)
{
    QSet<QString> names, captions;
    for (const consolelayout::Control& row : consolelayout::controls()) {
        if (row.name[0] != '\0')
            names << QLatin1String(row.name);
        else
            captions << QString::fromUtf8(row.caption);
    }
    int controls = 0;
    for (const QWidget* w : console.findChildren<QWidget*>()) {
        // Windows of their own (the pop-up menus) and the focus mark, which follows the focus.
        if (w->isWindow() || internal(w, &console) || w->objectName() == QLatin1String("focusMark")) continue;
        ++controls;
        if (w->objectName().isEmpty()) {
            EXPECT_TRUE(captions.contains(captionOf(w))) << captionOf(w).toStdString();
        } else {
            EXPECT_TRUE(names.contains(w->objectName())) << w->objectName().toStdString();
        }
    }
    EXPECT_EQ(controls, static_cast<int>(consolelayout::controls().size()) - 1); // the window's own row
}

} // namespace
