/*
 * Moves values between image bytes and a view's slots. A species byte goes through the table
 * search on its way in and the table lookup on its way out, and one that names no species is
 * remembered per slot so that a save can leave its places alone. Levels skip the tables. The party
 * check uses the same storedByte as the save, so both judge the same values.
 */
#include "editor/rom/values.h"

#include "editor/rom/pokedex.h"

#include "platform/memorystream.h"

namespace rom {

namespace {

// One slot's species selector, as the table search and lookup see it.
template <class View>
struct SlotSelector {
    // Held by reference, so a selector is only good while its view lives. With a const view only
    // currentIndex may be called.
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
    // Set on every call, so a byte kept from an earlier load is dropped once a known species is
    // shown: 0x1F is kept, a following 0x99 clears it.
    keptBytes_[indexOf(slot)] = shown ? std::nullopt : std::optional(byte);
}

std::optional<std::uint8_t> ValueView::selectedSpeciesByte(Slot slot) const
{
    const SlotSelector<const ValueView> selector{*this, slot};
    // A selected species wins over the kept byte. Without this test a kept 0x1F would be saved as
    // 0x00, the byte for no selection.
    if (selector.currentIndex() < 0 && keptBytes_[indexOf(slot)])
        return std::nullopt;
    return SelectedSpeciesByte(selector);
}

bool isLevelSlot(Slot slot)
{
    switch (slot) {
    case Slot::RivalStart1Level:
    case Slot::RivalStart2Level:
    case Slot::RivalStart3Level:
    case Slot::OakCatchLevel:
    case Slot::HeroStarterLevel:
    case Slot::RivalStarterLevel:
    case Slot::Member1Level:
    case Slot::Member2Level:
    case Slot::Member3Level:
    case Slot::Member4Level:
    case Slot::Member5Level:
    case Slot::Member6Level:
        return true;
    default:
        return false;
    }
}

bool isPartySlot(Slot slot)
{
    switch (slot) {
    case Slot::RivalStart1Level:
    case Slot::RivalStart1:
    case Slot::RivalStart2Level:
    case Slot::RivalStart2:
    case Slot::RivalStart3Level:
    case Slot::RivalStart3:
    case Slot::RivalStarterLevel:
    case Slot::RivalStarter:
        return true;
    default:
        // Relies on the enum's order: a slot added after Member6Level would count as a party slot.
        return slot >= Slot::Member1; // the members' species and levels come last
    }
}

std::optional<std::uint8_t> ValueView::storedByte(Slot slot) const
{
    if (isLevelSlot(slot))
        return static_cast<std::uint8_t>(level(slot) & 0xFF);
    return selectedSpeciesByte(slot);
}

std::vector<PartyByte> partyEnds(const platform::MemoryStream &image, const ValueView &view,
                                 const std::vector<PartyByte> &bytes)
{
    std::vector<PartyByte> ends;
    // These are the bytes before the save, so the check has to run first; once the zeros are
    // written, nothing differs and the result is empty.
    const std::vector<std::uint8_t> &held = image.bytes();
    for (const PartyByte &byte : bytes) {
        const auto stored = view.storedByte(byte.slot);
        const bool holdsOther = byte.offset >= 0 && static_cast<std::size_t>(byte.offset) < held.size()
                                && held[static_cast<std::size_t>(byte.offset)] != 0x00;
        // An empty stored value never equals 0x00, so a slot with a kept byte is not reported.
        if (stored == std::uint8_t{0x00} && holdsOther)
            ends.push_back(byte);
    }
    return ends;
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
