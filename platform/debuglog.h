#pragma once

#include <QStringList>

namespace platform {

// Writes the texts, joined, as one line of the debug log (standard error).
void debugLn(const QStringList &texts);

} // namespace platform
