#pragma once

// The editor's messages as the user reads them, typed out here rather than
// taken from the editor, each as the modal answers keep a message box:
// "caption|text".

#include <QString>

#include <cstdint>

namespace testing_support {

// The warning for a file that is not a ROM of the three games, with what it
// adds about the file, if anything.
inline QString invalidRomWarning(const QString &added = {})
{
    return QStringLiteral("Warning|Invalid ROM. Please select a Pokémon Red, Blue or Yellow ROM.") + added;
}

// What that warning adds for a file of a game that ends before the last
// place the editor uses: the game, the file's size and the size needed.
inline QString tooShort(const char *game, std::int64_t size, std::int64_t needed)
{
    return QStringLiteral("\n\nThis file names ") + QString::fromUtf8(game)
           + QStringLiteral(" in its header, but it is too short to be one: ") + QString::number(size)
           + QStringLiteral(" bytes, where at least ") + QString::number(needed) + QStringLiteral(" are needed.");
}

// The report of an error that a command ended with, offering to go on or to
// end the program.
inline QString errorReport(const QString &message)
{
    return QStringLiteral("Quorvex!|") + message
           + QStringLiteral("\n\nPress OK to ignore the error and go on, at the risk of corrupting data.\n"
                            "Press Cancel to end the program.");
}

} // namespace testing_support
