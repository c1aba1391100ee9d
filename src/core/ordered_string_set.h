#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A set of texts that enumerates in insertion order. The save file lists the set's
// members in enumeration order, so that order is part of the file format. The sets
// of the player record hold a few dozen ids at most: a vector with linear search is
// both the simplest and the fastest choice at that size.
class OrderedStringSet {
public:
    using const_iterator = std::vector<std::string>::const_iterator;

    bool Contains(std::string_view value) const;
    // Appends value at the end; returns false (and changes nothing) if it is already held.
    bool Add(std::string_view value);
    // Removes value, keeping the order of the others; returns false if it was not held.
    bool Remove(std::string_view value);
    void Clear() { items_.clear(); }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

    bool operator==(const OrderedStringSet&) const = default;

private:
    std::vector<std::string> items_;
};
