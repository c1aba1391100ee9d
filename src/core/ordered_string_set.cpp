/*
 * Holds each text once in an insertion-ordered vector and finds it through a table of indices,
 * probed linearly from its hash. The two must stay in step: Add fills one slot or rebuilds the
 * table, and a successful Remove rebuilds it.
 */
#include "core/ordered_string_set.h"

std::size_t OrderedStringSet::Find(std::string_view value, std::uint32_t hash) const {
    if (slots_.empty()) return items_.size();
    const std::size_t mask = slots_.size() - 1;
    // Ends because the table is at most half full, so the probe meets an empty slot.
    for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
        const std::uint32_t slot = slots_[s];
        if (slot == 0) return items_.size();
        if (items_[slot - 1] == value) return slot - 1;
    }
}

void OrderedStringSet::Reindex() {
    std::size_t size = 16;
    while (size < 2 * items_.size()) size *= 2;
    slots_.assign(size, 0);
    const std::size_t mask = size - 1;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        std::size_t s = Hash(items_[i]) & mask;
        while (slots_[s] != 0) s = (s + 1) & mask;
        slots_[s] = static_cast<std::uint32_t>(i + 1);
    }
}

bool OrderedStringSet::Contains(std::string_view value) const { return Find(value) != items_.size(); }

bool OrderedStringSet::Add(std::string_view value) {
    if (Contains(value)) return false;
    items_.emplace_back(value);
    // The first member finds no table and builds one of 16 slots; the ninth (18 > 16) makes it
    // grow to 32.
    if (2 * items_.size() > slots_.size()) {
        Reindex();
    } else {
        const std::size_t mask = slots_.size() - 1;
        std::size_t s = Hash(value) & mask;
        while (slots_[s] != 0) s = (s + 1) & mask;
        slots_[s] = static_cast<std::uint32_t>(items_.size());
    }
    return true;
}

bool OrderedStringSet::Remove(std::string_view value) {
    const std::size_t i = Find(value);
    if (i == items_.size()) return false;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    Reindex();  // the later members' indices moved
    return true;
}
