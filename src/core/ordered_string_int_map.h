#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A map from text to int32 that enumerates in insertion order; the save file writes
// its entries in that order (for example {"Lamb":1,"BigBear":0}). Small by design,
// like OrderedStringSet.
class OrderedStringIntMap {
public:
    using Entry = std::pair<std::string, std::int32_t>;
    using const_iterator = std::vector<Entry>::const_iterator;

    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    std::optional<std::int32_t> Get(std::string_view key) const;
    // Replaces the value of an existing key in place (its position is kept), or
    // appends a new entry.
    void Set(std::string_view key, std::int32_t value);
    bool Remove(std::string_view key);
    void Clear() { entries_.clear(); }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    bool operator==(const OrderedStringIntMap&) const = default;

private:
    const Entry* Find(std::string_view key) const;

    std::vector<Entry> entries_;
};
