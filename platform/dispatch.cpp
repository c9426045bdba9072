/*
 * Stands between event handlers and the event loop, which exceptions must not cross: dispatch runs
 * the handler, drops an Abort silently and turns whatever else is thrown into a showErrorReport
 * box.
 */
#include "platform/dispatch.h"

#include "platform/application.h"
#include "platform/dialogs.h"

#include <QApplication>

namespace platform {

void silentAbort()
{
    throw Abort();
}

bool showErrorReport(const QString &message)
{
    PlainMessageBox box(QMessageBox::Critical, Application::instance().title(),
                        message + QStringLiteral("\n\nPress OK to ignore the error and go on, at the risk of "
                                                 "corrupting data.\nPress Cancel to end the program."),
                        QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    // Closing the box with Esc counts as Cancel too.
    if (box.exec() == QMessageBox::Cancel) {
        // Leaves every running event loop, so the program ends the normal way.
        QCoreApplication::exit(0);
        return false;
    }
    return true;
}

void dispatch(const std::function<void()> &handler)
{
    // Abort derives from std::exception, so it must be caught first, or a silent abort would be
    // reported.
    try {
        handler();
    } catch (const Abort &) {
    } catch (const std::exception &error) {
        showErrorReport(QString::fromUtf8(error.what()));
    } catch (...) {
        showErrorReport(QStringLiteral("Unknown error"));
    }
}

} // namespace platform
