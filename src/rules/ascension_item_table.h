#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/math.h"

// The ascension item tree as data: which items the shop places, what each costs, what must
// be owned first, where its node sits and which picture it shows. The game reads the table
// from the asset root; the tools and the simulator read the same text, so they agree on
// every price.
namespace Rules {

// Where the table lives under the asset root.
inline constexpr std::string_view kAscensionItemTablePath = "data/ascension_items.csv";

struct AscensionItemRow {
    std::string id;                          // the id kept in altagraShopItemBought
    std::int32_t price = 0;                  // in altagra, never negative
    std::vector<std::string> prerequisites;  // ids owned before this one can be bought
    Engine::Vector2 position;                // node centre in the scroll content, y down
    std::string icon;                        // picture path
    int line = 0;                            // line of the text it was read from, from 1
};

struct AscensionItemTableError {
    int line = 0;  // from 1; a fault of the whole table names the line of an item involved
    std::string message;
};

// What a table's text says: its items in file order, or why it cannot be used. With errors,
// items holds the lines that read, for the messages' sake only.
struct AscensionItemTable {
    std::vector<AscensionItemRow> items;
    std::vector<AscensionItemTableError> errors;

    bool ok() const { return errors.empty(); }
    // The item with this id, or nullptr.
    const AscensionItemRow* Find(std::string_view id) const;
};

// Reads the table: comment lines ('#' first) and blank lines are skipped; the first other
// line is the header "id,price,prerequisites,x,y,icon"; then one item a line, six fields
// separated by commas, blanks around a field ignored, no quoting:
//   id             letters, digits and '_', unique
//   price          a whole number from 0 to 2147483647
//   prerequisites  ids separated by ';' or blanks, each once, none the item itself; may be empty
//   x, y           finite numbers, canvas units
//   icon           a non-empty picture path
// A byte-order mark and CR line ends are accepted. Every prerequisite must name an item of
// the table, and no item may require itself through others (a cycle could never be
// bought). Pure: it reads only the text, and reports every bad line with its number.
AscensionItemTable ParseAscensionItemTable(std::string_view text);

}  // namespace Rules
