#pragma once

// Test doubles for the ROM logic: a view that records what it is shown, and
// a memory stream that records where it was read and written.

#include "editor/rom/plainview.h"
#include "editor/rom/pokedex.h"
#include "editor/rom/values.h"
#include "platform/memorystream.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <ostream>
#include <vector>

namespace fakes {

// A species selector as a drop-down list has it: a list position or -1.
struct Selector {
    int index = -1;
    int currentIndex() const { return index; }
    void setCurrentIndex(int position) { index = position; }
};

// One call of showSpeciesByte or showLevel, with the value it was given.
struct ViewCall {
    enum Kind { Species, Level } kind;
    rom::Slot slot;
    int value;
    bool operator==(const ViewCall &) const = default;
};

inline std::ostream &operator<<(std::ostream &out, const ViewCall &call)
{
    return out << (call.kind == ViewCall::Species ? "species" : "level") << '(' << static_cast<int>(call.slot)
               << ", " << call.value << ')';
}

// The plain view, recording what the loaders show in it.
class FakeView : public rom::PlainView {
public:
    void showSpeciesByte(rom::Slot slot, std::uint8_t byte) override
    {
        calls.push_back({ViewCall::Species, slot, byte});
        PlainView::showSpeciesByte(slot, byte);
    }
    void showLevel(rom::Slot slot, int level) override
    {
        calls.push_back({ViewCall::Level, slot, level});
        PlainView::showLevel(slot, level);
    }

    // What the user does: enter a level (picking a species is select()).
    void setLevel(rom::Slot slot, int level) { PlainView::showLevel(slot, level); }

    std::vector<ViewCall> calls;
};

// One positioned access of the stream.
struct Access {
    enum Kind { Read, Write } kind;
    std::int32_t offset;
    bool operator==(const Access &) const = default;
};

inline std::ostream &operator<<(std::ostream &out, const Access &access)
{
    return out << (access.kind == Access::Read ? "read 0x" : "write 0x") << std::hex << std::uppercase
               << access.offset << std::dec;
}

// Expected logs: the same kind of access at each offset, in order.
inline std::vector<Access> expectedLog(Access::Kind kind, std::initializer_list<std::int32_t> offsets)
{
    std::vector<Access> result;
    for (const std::int32_t offset : offsets)
        result.push_back({kind, offset});
    return result;
}

// A zero-filled image of the given size that logs every read and write.
// poke and peek set up and inspect bytes without being logged.
class RecordingStream : public platform::MemoryStream {
public:
    explicit RecordingStream(std::int32_t size = 0)
    {
        if (size > 0)
            poke(size - 1, 0x00);
    }

    std::int32_t read(void *target, std::int32_t count) override
    {
        log.push_back({Access::Read, position()});
        return MemoryStream::read(target, count);
    }
    std::int32_t write(const void *source, std::int32_t count) override
    {
        log.push_back({Access::Write, position()});
        return MemoryStream::write(source, count);
    }

    void poke(std::int32_t offset, std::uint8_t byte)
    {
        MemoryStream::setPosition(offset);
        MemoryStream::write(&byte, 1);
    }
    std::uint8_t peek(std::int32_t offset) const { return bytes().at(static_cast<std::size_t>(offset)); }

    // The logged accesses of one kind, in order.
    std::vector<Access> accesses(Access::Kind kind) const
    {
        std::vector<Access> result;
        std::copy_if(log.begin(), log.end(), std::back_inserter(result),
                     [kind](const Access &access) { return access.kind == kind; });
        return result;
    }

    std::vector<Access> log;
};

} // namespace fakes
