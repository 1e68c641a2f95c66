#include <QApplication>
#include <gtest/gtest.h>

// Leaks that the sanitizer finds inside the system's font, graphics and
// toolkit libraries are not the program's; only this test program ignores them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libfreetype.so\n"
           "leak:libQt6Gui.so\n"
           "leak:libQt6Core.so\n"
           "leak:libQt6Widgets.so\n"
           "leak:libglib-2.0.so\n";
}

int main(int argc, char** argv) {
    // Window tests need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("KESTRANE_DIST_DIR")) qputenv("KESTRANE_DIST_DIR", KESTRANE_TEST_DIST_DIR);
    if (qEnvironmentVariableIsEmpty("KESTRANE_SOURCE_DIR")) qputenv("KESTRANE_SOURCE_DIR", KESTRANE_TEST_SOURCE_DIR);
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
