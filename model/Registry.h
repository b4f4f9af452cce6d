#pragma once

// What the registries of transforms and generators share: each is a table in
// the order of its ids, looked up by id (an index) and by a stable key.

#include <cstddef>
#include <span>
#include <string_view>

namespace dover {

// Whether entry i of `table` has id i, so that an id indexes the table.
template <typename Entry> constexpr bool InIdOrder(std::span<const Entry> table) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (static_cast<std::size_t>(table[i].Id) != i) {
            return false;
        }
    }
    return true;
}

// The entry of `table` whose Key is `key`, or nullptr.
template <typename Entry>
const Entry* FindByKey(std::span<const Entry> table, std::string_view key) {
    for (const Entry& entry : table) {
        if (entry.Key == key) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace dover
