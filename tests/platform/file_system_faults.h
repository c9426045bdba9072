#pragma once

// Faults of the file system for the stream's tests. This test program puts
// its own fsync, close, fpathconf and linkat in place of the C library's, and
// decides its opens (see tests/support/open_hook.h); each passes every call on
// unchanged unless a fault is set, and an open that the owner permission bits
// refuse while an OwnerPermissions lives fails as it would for the owner.

#include <string>
#include <vector>

namespace testing_support {

struct FileSystemFaults {
    // The file system has no unnamed temporary files (O_TMPFILE is refused,
    // as on FAT memory cards and many network shares), so a temporary file
    // gets a name in its folder from the start.
    bool namedOnly = false;
    // Every fsync of a file, or of a folder, fails with this error (0: none).
    int fileSyncError = 0;
    int folderSyncError = 0;
    // Closing a file made with O_TMPFILE or O_CREAT | O_EXCL closes it and
    // then reports this error (0: none), as a network share may report a
    // failed write only then.
    int closeError = 0;
    // What the file system reports as the longest name it holds, in bytes
    // (0: what it says itself). The FAT and exFAT drivers report 1530, 255
    // characters of up to 6 bytes, but hold no name over 255 characters.
    long nameMax = 0;
};

// While it lives, the given faults are in place, and the names of the files
// that are given a name in a folder (made with O_CREAT | O_EXCL, or linked
// there) are kept.
class FileSystemFault {
public:
    explicit FileSystemFault(const FileSystemFaults &faults);
    ~FileSystemFault();
    FileSystemFault(const FileSystemFault &) = delete;
    FileSystemFault &operator=(const FileSystemFault &) = delete;

    // How many unnamed files were refused while this lived: more than none
    // shows that the fault reached the code that makes temporary files.
    int refusedUnnamed() const;

    // The names given to new files in a folder while this lived, in order.
    std::vector<std::string> namesGiven() const;
};

} // namespace testing_support
