// The version box's text and the box itself, and the display check before start-up.
#include "widgets/VersionBox.h"
#include "console/VersionText.h"
#include "platform/Cp932.h"
#include "platform/DisplayCheck.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QSysInfo>
#include <QTimer>
#include <gtest/gtest.h>

// The numbers passed in must turn up in the text: 1, 2 and 3 as the version, 3 again nowhere else,
// and 2031 at the end of the fifth line. The fourth line is only required to have some text.
TEST(VersionText, LinesInOrderEndedByCrLf)
{
    const QString text = versionBoxText(QStringLiteral("fareboard"), 1, 2, 3, 2031);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Splitting at each line end yields one piece more than there are line ends, so a missing last
    // CR LF would give 5 here.
    ASSERT_EQ(lines.size(), 6); // five lines, each ended, then nothing
    EXPECT_EQ(lines[0], QStringLiteral("機種：fareboard"));
    EXPECT_EQ(lines[1], QStringLiteral("バージョン：1.2.3  ServiceRelease 1"));
    EXPECT_TRUE(lines[2].isEmpty());
    EXPECT_FALSE(lines[3].isEmpty());
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral("-2031"))) << lines[4].toStdString();
    EXPECT_TRUE(lines[5].isEmpty());
    // The whole text goes to the box as CP932 and must survive the trip.
    EXPECT_TRUE(cp932::encode(text).has_value());
}

// showVersionBox does not return until the box closes, so the checks on the open box are queued
// beforehand and run from the box's own event loop. They copy what they see into locals, which are
// compared after the return.
TEST(VersionBox, ShowsTheDecodedTextModallyOverItsOwner)
{
    QWidget owner;
    owner.show();
    QString shown;
    bool wasModal = false;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        wasModal = box->parentWidget() == &owner;
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("versionText"))) shown = label->text();
        // Accepting ends the modal loop and gives the result 1 expected below; without it the test
        // would hang.
        static_cast<QDialog*>(box)->accept();
    });
    const QByteArray bytes = *cp932::encode(QStringLiteral("機種：x\r\nバージョン：1.0.0\r\n"));
    EXPECT_EQ(showVersionBox(&owner, bytes), 1);
    EXPECT_TRUE(wasModal);
    // CR LF inside the text becomes a plain line feed, and the last line end is dropped so that
    // the label has no empty line at the bottom.
    EXPECT_EQ(shown, QStringLiteral("機種：x\nバージョン：1.0.0"));
}

TEST(DisplayCheck, NoDisplayGivesOneLineWithTheVirtualDisplayCommand)
{
    // These variables belong to the whole process, so their values are saved first and put back at
    // the end for the tests that follow.
    const char* names[3] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
    QByteArray saved[3];
    for (int i = 0; i < 3; ++i)
        saved[i] = qgetenv(names[i]);
    // One environment and whether a display should be found in it. With no platform named, either
    // display is enough; xcb needs DISPLAY, wayland needs WAYLAND_DISPLAY, and offscreen needs
    // neither. So "wayland" with only ":1" set gives false.
    struct Case {
        const char* platform;
        const char* display;
        const char* wayland;
        bool available;
    } cases[] = {
        {"", "", "", false},
        {"", ":99", "", true},
        {"", "", "wayland-0", true},
        {"xcb", "", "", false},
        {"xcb", "", "wayland-0", false},
        {"xcb", ":1", "", true},
        {"wayland", ":1", "", false},
        {"offscreen", "", "", true},
        // A list of platforms: Qt tries them in order, so one whose display is there is enough.
        {"wayland;xcb", ":1", "", true},
        {"wayland;xcb", "", "wayland-0", true},
        {"wayland;xcb", "", "", false},
        {"xcb;offscreen", "", "", true},
        // Options after the name.
        {"xcb:nograb", ":1", "", true},
        {"xcb:nograb", "", "", false},
        {"wayland-egl", "", "wayland-0", true},
    };
    const bool onLinux = QSysInfo::kernelType() == QStringLiteral("linux");
    for (const Case& c : cases) {
        const char* values[3] = {c.platform, c.display, c.wayland};
        for (int i = 0; i < 3; ++i) {
            // An empty entry in the table means that the variable is absent, not that it is set to
            // nothing.
            if (*values[i])
                qputenv(names[i], values[i]);
            else
                qunsetenv(names[i]);
        }
        QString advice;
        const bool available = displaycheck::displayAvailable(&advice);
        // The table is checked on Linux only; elsewhere the call is still made but its answer is
        // not compared.
        if (onLinux) {
            EXPECT_EQ(available, c.available) << c.platform << "/" << c.display << "/" << c.wayland;
            if (!available) {
                EXPECT_TRUE(advice.contains(QStringLiteral("xvfb-run")));
                EXPECT_FALSE(advice.contains(QLatin1Char('\n')));
            }
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (saved[i].isEmpty())
            qunsetenv(names[i]);
        else
            qputenv(names[i], saved[i]);
    }
}
