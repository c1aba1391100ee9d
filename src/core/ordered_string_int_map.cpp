/*
 * Keeps the entries in a plain vector searched from the front, so enumeration follows insertion,
 * and a key appears at most once because Set looks for it before appending.
 */
#include "core/ordered_string_int_map.h"

#include <algorithm>

const OrderedStringIntMap::Entry* OrderedStringIntMap::Find(std::string_view key) const {
    for (const Entry& entry : entries_) {
        if (entry.first == key) return &entry;
    }
    return nullptr;
}

std::optional<std::int32_t> OrderedStringIntMap::Get(std::string_view key) const {
    const Entry* entry = Find(key);
    if (entry == nullptr) return std::nullopt;
    return entry->second;
}

void OrderedStringIntMap::Set(std::string_view key, std::int32_t value) {
    for (Entry& entry : entries_) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    entries_.emplace_back(std::string(key), value);
}

bool OrderedStringIntMap::Remove(std::string_view key) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
    if (it == entries_.end()) return false;
    // Later entries shift down and keep their order; a key set again after removal goes to the
    // end.
    entries_.erase(it);
    return true;
}
