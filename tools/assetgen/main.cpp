// ferrowin-assetgen: writes every picture and sound the game loads.
//   ferrowin-assetgen OUT_DIR [--only PREFIX] [--threads N]
//   ferrowin-assetgen --contact-sheet OUT.png DIR [PREFIX] [--cell N] [--columns N]
//   ferrowin-assetgen --preview OUT.png DIR [WEAPON COSTUME HAMMER]
//   ferrowin-assetgen --preview-costumes OUT.png DIR
//   ferrowin-assetgen --list
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "catalog.h"
#include "contact_sheet.h"
#include "generator.h"
#include "png_codec.h"
#include "preview.h"

namespace {

// Returns 2 so that a caller can print the help and leave in one statement; 1 is kept for work
// that was tried and failed.
int Usage() {
    std::fprintf(stderr,
                 "usage: ferrowin-assetgen OUT_DIR [--only PREFIX] [--threads N]\n"
                 "       ferrowin-assetgen --contact-sheet OUT.png DIR [PREFIX] [--cell N] [--columns N]\n"
                 "       ferrowin-assetgen --preview OUT.png DIR [WEAPON COSTUME HAMMER]\n"
                 "       ferrowin-assetgen --preview-costumes OUT.png DIR\n"
                 "       ferrowin-assetgen --list\n");
    return 2;
}

// The picture is encoded in memory before the file is opened. The single test after the write also
// catches a failed open, because a stream that did not open stays in a failed state and ignores
// the write.
int WritePng(const std::string& out, const Assetgen::Image& image) {
    std::vector<uint8_t> bytes = Assetgen::EncodePng(image);
    std::ofstream f(out, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) {
        std::fprintf(stderr, "ferrowin-assetgen: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s: %dx%d\n", out.c_str(), image.width, image.height);
    return 0;
}

// The mode word is still args[0], so the output is args[1] and the directory args[2]. The three
// numbers are filled from left to right: a lone 40 sets the weapon and leaves costume 0 and hammer
// 5.
int Preview(const std::vector<std::string>& args) {
    if (args.size() < 3) return Usage();
    if (args[0] == "--preview-costumes") return WritePng(args[1], Assetgen::PreviewCostumes(args[2]));
    int weapon = args.size() > 3 ? std::atoi(args[3].c_str()) : 60;
    int costume = args.size() > 4 ? std::atoi(args[4].c_str()) : 0;
    int hammer = args.size() > 5 ? std::atoi(args[5].c_str()) : 5;
    return WritePng(args[1], Assetgen::PreviewForge(args[2], weapon, costume, hammer));
}

int ContactSheet(const std::vector<std::string>& args) {
    if (args.size() < 3) return Usage();
    const std::string& out = args[1];
    const std::string& dir = args[2];
    std::string prefix;
    int cell = 96, columns = 12;
    // Options and the prefix may come in any order after the directory, and a repeated one
    // replaces the earlier value.
    for (size_t i = 3; i < args.size(); ++i) {
        if (args[i] == "--cell" && i + 1 < args.size()) {
            cell = std::atoi(args[++i].c_str());
        } else if (args[i] == "--columns" && i + 1 < args.size()) {
            columns = std::atoi(args[++i].c_str());
        } else {
            prefix = args[i];
        }
    }
    // atoi gives 0 for text that is not a number, so "--cell abc" ends here too instead of asking
    // for a sheet with empty cells.
    if (cell < 16 || columns < 1) return Usage();
    return WritePng(out, Assetgen::MakeContactSheet(dir, prefix, cell, columns));
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();
    // The sheet and preview modes are handled before the catalogue is built, since they are given
    // a directory and do not use the job list. Listing and generating both need it.
    if (args[0] == "--contact-sheet") return ContactSheet(args);
    if (args[0] == "--preview" || args[0] == "--preview-costumes") return Preview(args);
    std::vector<Assetgen::AssetJob> catalog = Assetgen::BuildCatalog();
    if (args[0] == "--list") {
        for (const auto& job : catalog) std::printf("%s\n", job.fileName().c_str());
        return 0;
    }
    std::string outDir = args[0], only;
    Assetgen::GenerateOptions options;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--only" && i + 1 < args.size()) {
            only = args[++i];
        } else if (args[i] == "--threads" && i + 1 < args.size()) {
            options.threads = std::atoi(args[++i].c_str());
        } else {
            // Stricter than the contact sheet: a stray word, or an option without its value, stops
            // the run before anything is generated.
            return Usage();
        }
    }
    // rfind with position 0 can match only at the start, so this is a prefix test: "Sounds/"
    // accepts "Sounds/BGM/Main" but not "Old/Sounds/BGM". The lambda holds its own copy of the
    // prefix. Without --only the filter keeps its default.
    if (!only.empty()) options.filter = [only](std::string_view path) { return path.rfind(only, 0) == 0; };
    // A steady clock, so a change of the system time during the run cannot distort the duration.
    auto start = std::chrono::steady_clock::now();
    Assetgen::GenerateReport report = Assetgen::Generate(catalog, outDir, options);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Errors do not suppress the summary: both are printed, and the exit code then tells a script
    // whether any job failed.
    for (const std::string& e : report.errors) std::fprintf(stderr, "ferrowin-assetgen: %s\n", e.c_str());
    std::printf("ferrowin-assetgen: %d assets, %d files updated, %.1f MB, %.2f s\n", report.assets, report.filesWritten,
                static_cast<double>(report.bytes) / 1e6, seconds);
    return report.errors.empty() ? 0 : 1;
}
