#pragma once

#include "editor/rom/values.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace rom {

// The window's controls reduced to their values: a selection per species
// selector and a clamped level per level field. Lets the ROM work run
// without any window (benchmarks, fuzzing, tests).
class PlainView : public ValueView {
public:
    int selection(Slot slot) const override { return selections_[at(slot)]; }
    void select(Slot slot, int position) override { selections_[at(slot)] = position; }
    int level(Slot slot) const override { return levels_[at(slot)]; }
    void showLevel(Slot slot, int level) override { levels_[at(slot)] = std::clamp(level, 0, 100); }

private:
    static std::size_t at(Slot slot) { return static_cast<std::size_t>(slot); }

    std::array<int, SlotCount> selections_ = filled(-1);
    std::array<int, SlotCount> levels_ = filled(0);

    static constexpr std::array<int, SlotCount> filled(int value)
    {
        std::array<int, SlotCount> values{};
        values.fill(value);
        return values;
    }
};

} // namespace rom
