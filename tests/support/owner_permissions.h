#pragma once

// A file's owner permissions, kept also for root. The window tests decide
// their opens (see tests/support/open_hook.h) and pass every call on
// unchanged unless an OwnerPermissions lives.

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

} // namespace testing_support
