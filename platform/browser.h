#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The program that opens a web address in the user's default browser, and
// the parameter template in which "%s" marks the address. The path is empty
// when no such program is found along the search path.
void findDefaultBrowser(QString &browserPath, QString &parameterTemplate);

// Starts a program with the given parameter text, split into arguments as a
// command line would be, without a shell and without waiting for it. Raises
// an error that names the command line when the program cannot be started.
void startProgram(const QString &programPath, const QString &parameters);

// The command line that startProgram runs, as one text: the path (in double
// quotes when it holds a blank), one blank, the parameters.
QString commandLine(const QString &programPath, const QString &parameters);

} // namespace platform
