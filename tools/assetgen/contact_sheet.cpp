/*
 * Collects the matching PNG paths, sorts them with numbers compared by value, and fills a grid row
 * by row, one file to a cell. The whole sheet is painted opaque before any file is read, because
 * each thumbnail is blended onto that background. A file's label is drawn before its decode result
 * is checked, so a picture that fails to decode still shows up as a named, empty cell. Labels come
 * from a bitmap font held in the code, so no font file is needed.
 */
#include "contact_sheet.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <vector>

#include "canvas.h"
#include "png_codec.h"

namespace Assetgen {

namespace {

// 3 x 5 pixel glyphs, one bit per pixel, rows top to bottom.
uint16_t Glyph(char ch) {
    // The cast matters because toupper is undefined for negative char values. Lower case shares
    // the capital shapes.
    switch (std::toupper(static_cast<unsigned char>(ch))) {
        case '0':
            return 0x7B6F;
        case '1':
            return 0x2C97;
        case '2':
            return 0x73E7;
        case '3':
            return 0x72CF;
        case '4':
            return 0x5BC9;
        case '5':
            return 0x79CF;
        case '6':
            return 0x79EF;
        case '7':
            return 0x7249;
        case '8':
            return 0x7BEF;
        case '9':
            return 0x7BCF;
        case 'A':
            return 0x2BED;
        case 'B':
            return 0x6BAE;
        case 'C':
            return 0x7927;
        case 'D':
            return 0x6B6E;
        case 'E':
            return 0x79A7;
        case 'F':
            return 0x79A4;
        case 'G':
            return 0x796F;
        case 'H':
            return 0x5BED;
        case 'I':
            return 0x7497;
        case 'J':
            return 0x126A;
        case 'K':
            return 0x5BAD;
        case 'L':
            return 0x4927;
        case 'M':
            return 0x5FED;
        case 'N':
            return 0x6B6D;
        case 'O':
            return 0x2B6A;
        case 'P':
            return 0x6BA4;
        case 'Q':
            return 0x2B79;
        case 'R':
            return 0x6BAD;
        case 'S':
            return 0x388E;
        case 'T':
            return 0x7492;
        case 'U':
            return 0x5B6F;
        case 'V':
            return 0x5B6A;
        case 'W':
            return 0x5BFD;
        case 'X':
            return 0x5AAD;
        case 'Y':
            return 0x5A92;
        case 'Z':
            return 0x72A7;
        case '/':
            return 0x12A4;
        case '.':
            return 0x0002;
        case '_':
            return 0x0007;
        case '-':
            return 0x01C0;
        // An unknown character has no bits set, yet DrawLabel still moves on by one position, so
        // it shows as a gap.
        default:
            return 0;
    }
}

void DrawLabel(Canvas& c, int x, int y, const std::string& text, int maxWidth) {
    // Glyphs are 3 pixels wide and set 4 apart. Text is cut at the last glyph that fits whole:
    // with maxWidth 60, i = 14 ends at 59 and is drawn, i = 15 would end at 63.
    for (size_t i = 0; i < text.size() && static_cast<int>(i) * 4 + 3 <= maxWidth; ++i) {
        uint16_t g = Glyph(text[i]);
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 3; ++col) {
                // Bit 14 is the top left pixel and bit 0 the bottom right. For '-', 0x01C0 has
                // bits 8, 7 and 6 set, which is the whole of row 2.
                if (g & (1u << (14 - (row * 3 + col))))
                    c.Blend(x + static_cast<int>(i) * 4 + col, y + row, {1, 1, 1, 1}, 1.0f);
            }
        }
    }
}

}  // namespace

// The caller must pass an existing dir, since the iterator throws otherwise, a positive columns,
// which is used as a divisor, and a cell above 4, since 4 pixels go to margins.
Image MakeContactSheet(const std::filesystem::path& dir, const std::string& prefix, int cell, int columns) {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file() || e.path().extension() != ".png") continue;
        // Forward slashes on every platform, so the prefix test and the "Sprites/" test below work
        // on Windows too.
        std::string rel = std::filesystem::relative(e.path(), dir).generic_string();
        if (rel.rfind(prefix, 0) == 0) files.push_back(rel);
    }
    // Natural order, so that 9 comes before 10.
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        size_t i = 0, j = 0;
        while (i < a.size() && j < b.size()) {
            if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
                size_t ie = i, je = j;
                while (ie < a.size() && std::isdigit(static_cast<unsigned char>(a[ie]))) ++ie;
                while (je < b.size() && std::isdigit(static_cast<unsigned char>(b[je]))) ++je;
                long na = std::stol(a.substr(i, ie - i)), nb = std::stol(b.substr(j, je - j));
                if (na != nb) return na < nb;
                // Equal numbers may differ in length, as 7 and 07 do, so each index skips its own
                // run.
                i = ie, j = je;
            } else {
                if (a[i] != b[j]) return a[i] < b[j];
                ++i, ++j;
            }
        }
        // Reached only when no piece differed. The shorter name goes first, which puts "7.png"
        // before "07.png".
        return a.size() < b.size();
    });
    // Division rounded up: 10 files in 4 columns give 13 / 4 = 3 rows. No files still give one row
    // of bare background.
    int rows = std::max(1, (static_cast<int>(files.size()) + columns - 1) / columns);
    const int label = 8;
    Canvas sheet(columns * cell, rows * (cell + label));
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            bool dark = ((x / 8) + (y / 8)) % 2 == 0;
            float v = dark ? 0.16f : 0.21f;
            sheet.At(x, y) = {v, v * 0.95f, v * 0.9f, 1.0f};
        }
    }
    for (size_t i = 0; i < files.size(); ++i) {
        // Evaluated left to right, so the remainder is taken before the multiplication. With 4
        // columns and cell 64, file 5 lands at cx = 64, cy = 72.
        int cx = static_cast<int>(i) % columns * cell, cy = static_cast<int>(i) / columns * (cell + label);
        std::ifstream in(dir / files[i], std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::optional<Image> img = DecodePng(bytes);
        // Drops ".png", which the extension filter above guarantees is there.
        std::string name = files[i].substr(0, files[i].size() - 4);
        if (size_t slash = name.find('/'); slash != std::string::npos && name.rfind("Sprites/", 0) == 0) {
            name = name.substr(slash + 1);
        }
        DrawLabel(sheet, cx + 2, cy + cell + 1, name, cell - 4);
        if (!img) continue;
        Canvas pic = Canvas::FromImage(*img);
        // The longer side becomes cell - 4, and small pictures are enlarged as well. With cell 64,
        // a 256 x 128 picture gets scale 0.234 and becomes 60 x 30, placed 2 pixels in and 17
        // down.
        float scale = static_cast<float>(cell - 4) / static_cast<float>(std::max(pic.width(), pic.height()));
        int w = std::max(1, static_cast<int>(static_cast<float>(pic.width()) * scale));
        int h = std::max(1, static_cast<int>(static_cast<float>(pic.height()) * scale));
        int ox = cx + (cell - w) / 2, oy = cy + (cell - h) / 2;
        // Box filter over the source area of each target pixel.
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // At scale 0.234, x = 1 covers source columns 4 to 7. When enlarging, both ends
                // can round to the same column, so at least one is kept.
                int sx0 = static_cast<int>(static_cast<float>(x) / scale),
                    sx1 = std::max(sx0 + 1, static_cast<int>(static_cast<float>(x + 1) / scale));
                int sy0 = static_cast<int>(static_cast<float>(y) / scale),
                    sy1 = std::max(sy0 + 1, static_cast<int>(static_cast<float>(y + 1) / scale));
                Pixel s;
                int n = 0;
                for (int sy = sy0; sy < std::min(sy1, pic.height()); ++sy) {
                    for (int sx = sx0; sx < std::min(sx1, pic.width()); ++sx) {
                        const Pixel& p = pic.At(sx, sy);
                        s.r += p.r, s.g += p.g, s.b += p.b, s.a += p.a;
                        ++n;
                    }
                }
                // Rounding can put the span past the source edge; skipping avoids a division by
                // zero and leaves the background.
                if (n == 0) continue;
                float k = 1.0f / static_cast<float>(n);
                Pixel& d = sheet.At(ox + x, oy + y);
                // The averaged colour is added without a further multiplication by alpha, so the
                // sums treat r, g and b as already multiplied by it.
                float inv = 1.0f - s.a * k;
                d = {s.r * k + d.r * inv, s.g * k + d.g * inv, s.b * k + d.b * inv, 1.0f};
            }
        }
    }
    return sheet.ToImage();
}

}  // namespace Assetgen
