#pragma once

// Faults of the file system for the stream's tests. This test program puts
// its own fsync in place of the C library's, and decides its opens (see
// tests/support/open_hook.h); both pass every call on unchanged unless a
// fault is set.

namespace testing_support {

// While it lives: every fsync fails with the given error (0: none), and, when
// namedOnly is set, the file system has no unnamed temporary files (O_TMPFILE
// is refused, as on FAT memory cards and many network shares), so a
// temporary file gets a name in its folder.
class FileSystemFault {
public:
    FileSystemFault(bool namedOnly, int syncError);
    ~FileSystemFault();
    FileSystemFault(const FileSystemFault &) = delete;
    FileSystemFault &operator=(const FileSystemFault &) = delete;

    // How many unnamed files were refused while this lived: more than none
    // shows that the fault reached the code that makes temporary files.
    int refusedUnnamed() const;
};

} // namespace testing_support
