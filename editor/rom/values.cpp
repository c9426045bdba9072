#include "editor/rom/values.h"

#include "editor/rom/pokedex.h"

#include "platform/memorystream.h"

namespace rom {

namespace {

// One slot's species selector, as the table search and lookup see it.
template <class View>
struct SlotSelector {
    View &view;
    Slot slot;
    int currentIndex() const { return view.selection(slot); }
    void setCurrentIndex(int position) { view.select(slot, position); }
};

std::size_t indexOf(Slot slot)
{
    return static_cast<std::size_t>(slot);
}

} // namespace

void ValueView::showSpeciesByte(Slot slot, std::uint8_t byte)
{
    SlotSelector<ValueView> selector{*this, slot};
    const bool shown = ShowSpeciesByte(selector, byte);
    keptBytes_[indexOf(slot)] = shown ? std::nullopt : std::optional(byte);
}

std::optional<std::uint8_t> ValueView::selectedSpeciesByte(Slot slot) const
{
    const SlotSelector<const ValueView> selector{*this, slot};
    if (selector.currentIndex() < 0 && keptBytes_[indexOf(slot)])
        return std::nullopt;
    return SelectedSpeciesByte(selector);
}

bool readByteAt(platform::MemoryStream &image, std::int32_t offset, std::uint8_t &target)
{
    image.setPosition(offset);
    std::uint8_t byte = 0;
    if (image.read(&byte, 1) != 1)
        return false;
    target = byte;
    return true;
}

void writeByteAt(platform::MemoryStream &image, std::int32_t offset, std::uint8_t byte)
{
    image.setPosition(offset);
    image.write(&byte, 1);
}

} // namespace rom
