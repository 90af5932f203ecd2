// Test entry point for tests that need a QApplication (widgets, fonts, images).
// Uses the offscreen platform unless a display was chosen explicitly.
#include "widgets/DisabledLook.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The program's look of disabled controls, as main() sets it up.
    disabledlook::install();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
