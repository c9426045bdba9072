#pragma once

#include "pokedex.h"
#include "values.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace rom {

// The window's controls reduced to their values: a selection per species
// selector and a clamped level per level field. Lets the ROM work run
// without any window (benchmarks, fuzzing).
class PlainView : public ValueView {
public:
    void showSpeciesByte(Slot slot, std::uint8_t byte) override { ShowSpeciesByte(selectors_[at(slot)], byte); }
    void showLevel(Slot slot, int level) override { levels_[at(slot)] = std::clamp(level, 0, 100); }
    std::uint8_t selectedSpeciesByte(Slot slot) const override { return SelectedSpeciesByte(selectors_[at(slot)]); }
    int level(Slot slot) const override { return levels_[at(slot)]; }

private:
    struct Selector {
        int index = -1;
        int currentIndex() const { return index; }
        void setCurrentIndex(int position) { index = position; }
    };
    static std::size_t at(Slot slot) { return static_cast<std::size_t>(slot); }

    static constexpr std::size_t SlotCount = static_cast<std::size_t>(Slot::Member6Level) + 1;
    std::array<Selector, SlotCount> selectors_{};
    std::array<int, SlotCount> levels_{};
};

} // namespace rom
