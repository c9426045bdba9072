#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// An error of a file or stream operation. The message names what failed and,
// for file errors, the path.
class StreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A growable block of bytes with a current position: the whole of a file held
// in memory. Reads and writes address the block at the position, which may lie
// anywhere, also past the end.
class MemoryStream {
public:
    MemoryStream() = default;
    virtual ~MemoryStream() = default;

    std::int32_t size() const { return static_cast<std::int32_t>(bytes_.size()); }
    std::int32_t position() const { return position_; }
    virtual void setPosition(std::int32_t position);

    // Copies min(count, size - position) bytes into target and advances the
    // position by that many; copies nothing at or past the end or at a negative
    // position. Returns the number copied. Target bytes beyond that number are
    // left alone.
    virtual std::int32_t read(void *target, std::int32_t count);

    // Copies count bytes from source to the position, first growing the block
    // with zero bytes to position + count where that exceeds the size.
    // Returns count; count <= 0 or a negative position does nothing and
    // returns 0. Growing past the signed 32-bit size throws StreamError.
    virtual std::int32_t write(const void *source, std::int32_t count);

    // Replaces the whole content with the named file's bytes. The file is read
    // into a fresh buffer first: on any failure the content stays as it was.
    // Files larger than the signed 32-bit size are refused unread, and so is
    // anything that is not a regular file (a directory, a FIFO, a device).
    // The position is left as it was.
    void loadFromFile(const std::string &path);

    // Writes all bytes over the named file atomically: a temporary file beside
    // the target replaces it only once written whole and synced, keeping its
    // permissions, and the folder is synced after that, so that the new name
    // is on the disk too before this returns. The temporary file is named
    // after the target ("name.gb.XXXXXX"), its name cut short where that
    // would not fit in 255 bytes or the folder's limit, so it fits wherever
    // the target's name does. A symbolic link is followed: its target is
    // replaced, the link stays. Only a regular file that the user may write
    // is replaced; anything else there is refused and left as it is. A
    // failure before the replacement leaves the old file whole and nothing
    // beside it; any failure throws StreamError naming the path and the
    // system's reason.
    void saveToFile(const std::string &path) const;

    const std::vector<std::uint8_t> &bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::int32_t position_ = 0;
};

// A save that runs into the process's file size limit (ulimit -f) makes the
// kernel send SIGXFSZ, which ends the process unless it is ignored. Ignored,
// the write fails and saveToFile reports it, the old file whole. The program
// calls this once at start-up.
void ignoreFileSizeSignal();

} // namespace platform
