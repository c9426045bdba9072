/*
 * Looks up a program that can open web addresses, and starts programs detached from this process,
 * reporting a failed start as an Error.
 */
#include "platform/browser.h"

#include "platform/dispatch.h"

#include <QProcess>
#include <QStandardPaths>

namespace platform {

// The first opener found on the PATH wins; with none, browserPath ends empty, which startProgram
// rejects.
void findDefaultBrowser(QString &browserPath, QString &parameterTemplate)
{
    static const char *const openers[] = {"xdg-open", "sensible-browser", "x-www-browser", "gnome-open", "kde-open"};
    browserPath.clear();
    parameterTemplate = QStringLiteral("%s");
    for (const char *opener : openers) {
        browserPath = QStandardPaths::findExecutable(QString::fromLatin1(opener));
        if (!browserPath.isEmpty())
            return;
    }
}

QString commandLine(const QString &programPath, const QString &parameters)
{
    const QString program = programPath.contains(QLatin1Char(' ')) ? QLatin1Char('"') + programPath + QLatin1Char('"')
                                                                   : programPath;
    return program + QLatin1Char(' ') + parameters;
}

void startProgram(const QString &programPath, const QString &parameters)
{
    // Serves only the error messages: the process gets path and parameters separately, so a path
    // with spaces needs no quotes there.
    const QString line = commandLine(programPath, parameters);
    if (programPath.isEmpty())
        throw Error("Failed to execute \"" + line.toStdString() + "\": no program to start");
    QProcess process;
    process.setProgram(programPath);
    // Splits at spaces but keeps double-quoted text whole: -n "b c" gives two arguments, -n and b
    // c.
    process.setArguments(QProcess::splitCommand(parameters));
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached())
        throw Error("Failed to execute \"" + line.toStdString() + "\": " + process.errorString().toStdString());
}

} // namespace platform
