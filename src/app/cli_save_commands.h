#pragma once

namespace CLI {
class App;
}

// Adds the "save" command group to the tool:
//   save decode FILE [--plain] [--password TEXT]    prints the record's JSON
//   save encode JSON_FILE OUT_FILE [--plain] [--password TEXT]
// encode writes through links to the file they point to, and never onto a folder, device
// or pipe, nor into a folder whose lock the running game holds.
// When a command runs it stores its exit code in *exitCode: 0 done, 1 bad input
// (an unreadable or oversized file, a damaged save, JSON that is no record, an output it
// must not replace, a failed write).
void AddSaveCommands(CLI::App& app, int* exitCode);
