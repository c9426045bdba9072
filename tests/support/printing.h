#pragma once

// How failure messages show Qt's values. Every test file of a program that
// compares such values includes this, so that each program prints them one way.

#include <QString>

#include <ostream>

// Texts as texts.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
