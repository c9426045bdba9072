// Entry point of the widget tests: a real application object, off-screen
// unless a display is asked for, with a configuration folder of its own.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

// Under LeakSanitizer: caches that system libraries keep until the process
// ends are not leaks of ours; a test that ends its process with exit() never
// gives them back.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

std::string configFolder;

void removeConfigFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(configFolder, ignored);
}

// Points XDG_CONFIG_HOME at a new empty folder, removed when the process
// ends, so that whatever the tests run reads no user's settings and writes
// nothing into the developer's own configuration.
bool useFreshConfigFolder()
{
    std::string name = (std::filesystem::temp_directory_path() / "quorvex-config-XXXXXX").string();
    if (!::mkdtemp(name.data()))
        return false;
    configFolder = name;
    std::atexit(removeConfigFolder);
    return ::setenv("XDG_CONFIG_HOME", configFolder.c_str(), 1) == 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!useFreshConfigFolder()) {
        std::perror("cannot make a configuration folder for the tests");
        return 1;
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
