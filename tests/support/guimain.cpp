// Entry point of the widget tests: a real application object, off-screen
// unless a display is asked for.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

// Under LeakSanitizer: caches that system libraries keep until the process
// ends are not leaks of ours; a test that ends its process with exit() never
// gives them back.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

int main(int argc, char *argv[])
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
