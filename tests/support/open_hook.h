#pragma once

// A test program that links open_hook.cpp has its own open and openat (also
// under their large-file names) in place of the C library's, for its own code
// and for Qt's. Each call goes to openHook, which the program defines once.

#include <sys/types.h>

namespace testing_support {

// Decides an open of path, relative to the folder (AT_FDCWD: the current
// one); mode is the one given where a file may be created, else 0.
int openHook(int folder, const char *path, int flags, mode_t mode);

// The open as the system does it.
int openUnchanged(int folder, const char *path, int flags, mode_t mode);

} // namespace testing_support
