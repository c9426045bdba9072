// Saves in child processes. One whose process is killed part way: the file
// holds exactly the old or exactly the new bytes, and the next save in the
// same folder succeeds and leaves no temporary file of its own. One in a
// sandbox without /proc, which saves like any other.
#include "platform/memorystream.h"
#include "tests/support/printing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t ImageSize = 4 << 20;

// An image whose every byte depends on its offset and on the seed, so that
// no two images share a block and a mix of them shows.
platform::MemoryStream image(std::uint8_t seed)
{
    Bytes bytes(ImageSize);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>((i >> 8) * 7 + i * 13 + seed);
    platform::MemoryStream image;
    image.write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    return image;
}

Bytes readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// Waits at most ten seconds for the child to end, killing it after that.
// Returns its wait status, or -1 when it had to be killed.
int reap(pid_t child)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return status;
}

#if defined(__x86_64__)
constexpr std::uint32_t Architecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t Architecture = AUDIT_ARCH_AARCH64;
#endif

// From here on the kernel ends this process on entry to any of the given
// system calls, before the call does anything, as SIGKILL would: no handler,
// destructor or clean-up of ours runs.
bool dieOnEntryTo(const std::vector<long> &calls)
{
#if defined(__x86_64__) || defined(__aarch64__)
    std::vector<sock_filter> filter = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, Architecture, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    for (const long call : calls) {
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call), 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
#else
    (void)calls;
    return false;
#endif
}

constexpr int CannotFilter = 99; // the child's exit code when the filter cannot be set

class KilledSave : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("rom.gb"));
        old.saveToFile(path.toStdString());
    }

    // The next save after the killed ones writes the file whole and adds
    // nothing else to the folder.
    void expectTheNextSaveClean()
    {
        const QStringList before = entries(dir.path());
        const platform::MemoryStream next = image(3);
        next.saveToFile(path.toStdString());
        EXPECT_TRUE(readFile(path) == next.bytes());
        EXPECT_EQ(entries(dir.path()), before);
    }

    QTemporaryDir dir;
    QString path;
    const platform::MemoryStream old = image(1);
    const platform::MemoryStream saved = image(2);
};

// Killed on entry to each step of the commit: flushing the temporary file,
// giving it a name in the folder, and putting it in the file's place.
struct KillPoint {
    const char *name;
    std::vector<long> calls;
};

void PrintTo(const KillPoint &point, std::ostream *out) { *out << point.name; }

class KilledAtTheCommit : public KilledSave, public testing::WithParamInterface<KillPoint> {};

TEST_P(KilledAtTheCommit, LeavesTheOldFileWhole)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore); // the kernel's kill would otherwise dump core
        if (!dieOnEntryTo(GetParam().calls))
            ::_exit(CannotFilter);
        try {
            saved.saveToFile(path.toStdString());
        } catch (...) {
        }
        ::_exit(0);
    }
    const int status = reap(child);
    ASSERT_NE(status, -1) << "the saving child did not end";
    if (WIFEXITED(status) && WEXITSTATUS(status) == CannotFilter)
        GTEST_SKIP() << "system calls cannot be filtered here";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save ended without reaching " << GetParam().name;

    EXPECT_TRUE(readFile(path) == old.bytes());
    // Whatever the killed save left beside the file is a whole copy of the
    // new image under a temporary name, never a part of one.
    for (const QString &name : entries(dir.path())) {
        if (name == QStringLiteral("rom.gb"))
            continue;
        EXPECT_TRUE(name.startsWith(QStringLiteral("rom.gb."))) << name.toStdString();
        EXPECT_TRUE(readFile(dir.filePath(name)) == saved.bytes()) << name.toStdString();
    }
    expectTheNextSaveClean();
}

const KillPoint KillPoints[] = {
    {"Flush", {SYS_fdatasync, SYS_fsync}},
    {"Link", {SYS_linkat}},
    {"Rename",
     {
#ifdef SYS_rename
         SYS_rename,
#endif
         SYS_renameat, SYS_renameat2}},
};

INSTANTIATE_TEST_SUITE_P(Steps, KilledAtTheCommit, testing::ValuesIn(KillPoints),
                         [](const auto &info) { return std::string(info.param.name); });

// SIGKILL at moments spread over saves in a row, which alternate between two
// images: the file always holds one image whole.
TEST_F(KilledSave, AtAnyMomentLeavesOneImageWhole)
{
    const platform::MemoryStream other = image(4);
    int mixed = 0;
    for (int attempt = 0; attempt < 24; ++attempt) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            const char go = 'g';
            (void)!::write(ready[1], &go, 1);
            for (int round = 0; round < 1000; ++round)
                (round % 2 == 0 ? saved : other).saveToFile(path.toStdString());
            ::_exit(0);
        }
        ::close(ready[1]);
        pollfd started{ready[0], POLLIN, 0};
        ASSERT_EQ(::poll(&started, 1, 10000), 1) << "the saving child did not start";
        ::close(ready[0]);
        // From 0 to about 12 ms into the saves: through the first few.
        std::this_thread::sleep_for(std::chrono::microseconds(attempt * 500));
        ::kill(child, SIGKILL);
        const int status = reap(child);
        ASSERT_TRUE(status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saving child ended before the kill, status " << status;

        const Bytes content = readFile(path);
        if (content != old.bytes() && content != saved.bytes() && content != other.bytes())
            ++mixed;
    }
    EXPECT_EQ(mixed, 0);
    expectTheNextSaveClean();
}

// Writes text to the file at path; false when it cannot.
bool writeText(const char *path, const std::string &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0)
        ::close(fd);
    return written;
}

// Puts this process into a mount namespace of its own in which an empty
// folder covers /proc, as in a sandbox, a chroot or a small container, and a
// new tmpfs covers the folder, so that unnamed temporary files are there
// whatever the folder's own file system. Root needs no more; anyone else
// becomes root of a user namespace first, as the same user. Returns what
// failed, or nothing.
std::string enterSandboxWithoutProc(const std::string &folder)
{
    const uid_t user = ::getuid();
    const gid_t group = ::getgid();
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::geteuid() == 0 || ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("no mount namespace: ") + std::strerror(errno);
        if (!writeText("/proc/self/setgroups", "deny")
            || !writeText("/proc/self/uid_map", std::to_string(user) + ' ' + std::to_string(user) + " 1")
            || !writeText("/proc/self/gid_map", std::to_string(group) + ' ' + std::to_string(group) + " 1"))
            return std::string("no user namespace: ") + std::strerror(errno);
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || ::mount("tmpfs", "/proc", "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, "size=16k") != 0
        || ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16m") != 0)
        return std::string("cannot mount: ") + std::strerror(errno);
    if (::access("/proc/self/fd", F_OK) == 0)
        return "/proc is still there";
    const int unnamed = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (unnamed < 0)
        return std::string("no unnamed temporary files: ") + std::strerror(errno);
    ::close(unnamed);
    return {};
}

constexpr char CannotEnter[] = "cannot enter the sandbox: ";

// In the sandbox: writes the old file, saves the image over it and tells
// what came of it: "saved" when the file is the image with its permissions
// and alone in its folder.
std::string saveWithoutProc(const std::string &folder, const platform::MemoryStream &old,
                            const platform::MemoryStream &saved)
{
    if (const std::string failed = enterSandboxWithoutProc(folder); !failed.empty())
        return CannotEnter + failed;
    const std::string path = folder + "/rom.gb";
    try {
        old.saveToFile(path);
        ::chmod(path.c_str(), 0640);
        saved.saveToFile(path);
    } catch (const platform::StreamError &error) {
        return error.what();
    }
    std::string outcome;
    if (readFile(QString::fromStdString(path)) != saved.bytes())
        outcome += "the file is not the image; ";
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || (info.st_mode & 07777) != 0640)
        outcome += "the permissions were not kept; ";
    DIR *entries = ::opendir(folder.c_str());
    for (const dirent *entry = entries ? ::readdir(entries) : nullptr; entry; entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && name != "rom.gb")
            outcome += "left beside it: " + name + "; ";
    }
    if (entries)
        ::closedir(entries);
    return outcome.empty() ? "saved" : outcome;
}

// Where there is no /proc, an unnamed file cannot be given a name; the save
// goes through a named temporary file there.
class SandboxedSave : public KilledSave {};

TEST_F(SandboxedSave, WorksWithoutProc)
{
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        const std::string outcome = saveWithoutProc(dir.path().toStdString(), old, saved);
        (void)!::write(report[1], outcome.data(), outcome.size());
        ::_exit(0);
    }
    ::close(report[1]);
    std::string outcome;
    char buffer[512];
    for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) > 0;)
        outcome.append(buffer, static_cast<std::size_t>(got));
    ::close(report[0]);
    const int status = reap(child);
    ASSERT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    if (outcome.rfind(CannotEnter, 0) == 0 && ::geteuid() != 0)
        GTEST_SKIP() << outcome;
    EXPECT_EQ(outcome, "saved");
}

} // namespace
