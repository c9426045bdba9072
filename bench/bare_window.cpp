// The floor for the editor's start-up: a bare Qt Widgets program that shows
// one empty window of the editor's size and exits once it is exposed. Prints
// the same figures as startup_probe (startup_ms, maxrss_kb).

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdio>

#include <sys/resource.h>

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    const QByteArray t0 = qgetenv("QUORVEX_T0");

    QApplication app(argc, argv);
    QWidget window;
    window.resize(478, 501);
    window.show();
    QElapsedTimer waiting;
    waiting.start();
    while (!window.windowHandle() || !window.windowHandle()->isExposed()) {
        if (waiting.elapsed() > 10000) {
            std::fprintf(stderr, "bare_window: the window was not exposed within 10 s\n");
            return 1;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    const double startup = t0.isEmpty() ? static_cast<double>(sinceMain.nsecsElapsed()) / 1e6 : (now - t0.toDouble()) * 1000.0;

    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("startup_ms=%.2f maxrss_kb=%ld\n", startup, usage.ru_maxrss);
    return 0;
}
