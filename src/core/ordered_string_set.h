#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A set of texts that enumerates in insertion order. The save file lists the set's
// members in enumeration order, so that order is part of the file format. The sets
// of the player record hold a few dozen ids at most: a vector with linear search is
// the simplest choice at that size. Lookups go through a small hash table of indices
// beside it, since the rules ask for one id after another millions of times in the
// simulator.
class OrderedStringSet {
public:
    using const_iterator = std::vector<std::string>::const_iterator;

    // A text with its hash, worked out at compile time when the text is a literal: the
    // rules name the items they read as literals, millions of times in the simulator.
    class Key {
    public:
        // NOLINTNEXTLINE(google-explicit-constructor): a literal stands for its key
        consteval Key(const char* text) : text_(text), hash_(Hash(text_)) {}
        std::string_view text() const { return text_; }
        std::uint32_t hash() const { return hash_; }

    private:
        std::string_view text_;
        std::uint32_t hash_;
    };

    // FNV-1a: ids are a few letters.
    static constexpr std::uint32_t Hash(std::string_view value) {
        std::uint32_t h = 2166136261u;
        for (const char c : value) {
            h ^= static_cast<unsigned char>(c);
            h *= 16777619u;
        }
        return h;
    }

    bool Contains(std::string_view value) const;
    bool ContainsKey(const Key& key) const { return Find(key.text(), key.hash()) != items_.size(); }
    // Appends value at the end; returns false (and changes nothing) if it is already held.
    bool Add(std::string_view value);
    // Removes value, keeping the order of the others; returns false if it was not held.
    bool Remove(std::string_view value);
    void Clear() {
        items_.clear();
        slots_.clear();
    }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

    bool operator==(const OrderedStringSet& other) const { return items_ == other.items_; }

private:
    // The index of value (whose hash is hash), or size() when it is not held.
    std::size_t Find(std::string_view value, std::uint32_t hash) const;
    std::size_t Find(std::string_view value) const { return Find(value, Hash(value)); }
    // Builds the table anew for the members (kept at most half full).
    void Reindex();

    std::vector<std::string> items_;
    // Open addressing, a power of two long: 0 is empty, else the member's index + 1.
    std::vector<std::uint32_t> slots_;
};
