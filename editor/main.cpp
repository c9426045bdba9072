/*
 * Runs the editor under a live QApplication; a standard exception from startUp is reported on
 * stderr and ends the process with code 1, after shutDown.
 */
#include "platform/application.h"
#include "editor/startup.h"

#include <QApplication>

#include <cstdio>
#include <exception>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    try {
        startup::startUp();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "quorvex: %s\n", error.what());
        startup::shutDown();
        return 1;
    }
    const int code = platform::Application::instance().run();
    startup::shutDown();
    return code;
}
