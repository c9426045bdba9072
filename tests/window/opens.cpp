// The window tests' opens: as the system does them, but for those that the
// owner permission bits refuse while an OwnerPermissions lives.
#include "tests/support/open_hook.h"
#include "tests/support/owner_permissions.h"

#include <cerrno>

namespace testing_support {

int openHook(int folder, const char *path, int flags, mode_t mode)
{
    if (refusedToOwner(folder, path, flags)) {
        errno = EACCES;
        return -1;
    }
    return openUnchanged(folder, path, flags, mode);
}

} // namespace testing_support
