// The editor's start-up to its first shown window, as main() runs it; given a
// ROM path, then also File > Open ROM of that file and File > Save ROM, with
// the dialogs answered the way the widget tests answer them (the path typed
// into the file dialog, OK pressed on the message box). Run by startup.sh,
// which compares the figures with a bare Qt window and with cat, cp and mv.
//
// Prints one line of figures:
//   startup_ms  from QUORVEX_T0 (the launcher's clock, seconds since the
//               epoch, taken just before it started us) to the main window
//               being exposed; from the start of main() when it is not set
//   open_ms     File > Open ROM, from the command to the filled window
//   load_ms     of that, from confirming the dialog to the filled window
//   save_ms     File > Save ROM, from the command to its confirmation showing
//   maxrss_kb   the peak resident memory of the process

#include "editor/Unit1.h"
#include "platform/application.h"
#include "editor/startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <sys/resource.h>

namespace {

double secondsSinceEpoch()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

double milliseconds(const QElapsedTimer &clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "startup_probe: %s\n", what);
    std::exit(1);
}

// Answers the modal windows as they show: the file dialog with the path, a
// message box with OK. Notes when each showed.
class Answers : public QObject {
public:
    explicit Answers(QString path) : path_(std::move(path)) { qApp->installEventFilter(this); }

    QElapsedTimer dialogConfirmed; // started as the file dialog is confirmed
    QElapsedTimer messageShown;    // started as a message box shows
    QString message;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (auto *dialog = qobject_cast<QFileDialog *>(watched)) {
            QTimer::singleShot(0, dialog, [this, dialog] {
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                if (!name)
                    fail("the file dialog has no file name field");
                name->setText(path_);
                dialogConfirmed.start();
                static_cast<QDialog *>(dialog)->accept();
            });
        } else if (auto *box = qobject_cast<QMessageBox *>(watched)) {
            messageShown.start();
            message = box->text();
            QTimer::singleShot(0, box, [box] { box->accept(); });
        }
        return false;
    }

private:
    QString path_;
};

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    const QByteArray t0 = qgetenv("QUORVEX_T0");

    QApplication app(argc, argv);
    startup::startUp();
    platform::Form *window = platform::Application::instance().mainForm();
    window->show();
    QElapsedTimer waiting;
    waiting.start();
    while (!window->windowHandle() || !window->windowHandle()->isExposed()) {
        if (waiting.elapsed() > 10000)
            fail("the main window was not exposed within 10 s");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    const double startup = t0.isEmpty() ? milliseconds(sinceMain) : (secondsSinceEpoch() - t0.toDouble()) * 1000.0;
    std::printf("startup_ms=%.2f", startup);

    if (argc > 1) {
        Answers answers(QString::fromLocal8Bit(argv[1]));
        QElapsedTimer command;
        command.start();
        Unit1::frmMain->mnuOpen->trigger();
        const double open = milliseconds(command), load = milliseconds(answers.dialogConfirmed);
        if (Unit1::GameName.empty() || !answers.message.isEmpty())
            fail("the ROM did not open");

        command.start();
        Unit1::frmMain->mnuSave->trigger();
        const double save = static_cast<double>(command.nsecsElapsed() - answers.messageShown.nsecsElapsed()) / 1e6;
        if (!answers.message.contains(QStringLiteral("saved successfully")))
            fail("the ROM was not saved");
        std::printf(" open_ms=%.2f load_ms=%.2f save_ms=%.2f", open, load, save);
    }

    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf(" maxrss_kb=%ld\n", usage.ru_maxrss);
    startup::shutDown();
    return 0;
}
