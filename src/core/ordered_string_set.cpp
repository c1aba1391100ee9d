#include "core/ordered_string_set.h"

#include <algorithm>

bool OrderedStringSet::Contains(std::string_view value) const {
    return std::find(items_.begin(), items_.end(), value) != items_.end();
}

bool OrderedStringSet::Add(std::string_view value) {
    if (Contains(value)) return false;
    items_.emplace_back(value);
    return true;
}

bool OrderedStringSet::Remove(std::string_view value) {
    auto it = std::find(items_.begin(), items_.end(), value);
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
}
