#pragma once

#include <string>

namespace CLI {
class App;
}

class PlayerDataClass;

// Adds "formulas STATE_JSON": reads a record as the save file's JSON (any subset of the
// members; "-" for standard input), repairs it as loading does and prints the game's
// formulas for it as one compact JSON object. Exit code in *exitCode: 0 done, 1 bad input.
void AddFormulasCommand(CLI::App& app, int* exitCode);

// The printed object for a repaired record; empty when the record's level is outside the
// range the fragment table covers (error then says why).
std::string FormulasJson(const PlayerDataClass& data, std::string* error);
