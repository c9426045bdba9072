#pragma once

// A file's owner permissions, kept also for root. A test program that decides
// its opens (see tests/support/open_hook.h) asks refusedToOwner of each and
// refuses what it names; nothing is refused unless an OwnerPermissions lives.

namespace testing_support {

// While it lives, an open that the owner permission bits deny fails with
// EACCES, as it does for the owner when that is an ordinary user: reading an
// existing file needs the owner's read bit, writing it the owner's write bit,
// reading and writing both; creating a file, named or unnamed, needs the
// owner's write and search bits on its folder. Root, whom the system lets
// through, meets the same refusal.
class OwnerPermissions {
public:
    OwnerPermissions();
    ~OwnerPermissions();
    OwnerPermissions(const OwnerPermissions &) = delete;
    OwnerPermissions &operator=(const OwnerPermissions &) = delete;
};

// Whether an open of path (relative to the folder, as for openat) with the
// given flags is one that a living OwnerPermissions refuses.
bool refusedToOwner(int folder, const char *path, int flags);

} // namespace testing_support
