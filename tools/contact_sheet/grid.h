// Assembles frames (PNG files) into one contact sheet: a title strip, then the frames in rows,
// each scaled down with a caption strip under it.
#pragma once

#include <string>
#include <vector>

namespace contact_sheet {

struct Cell {
    std::string image;    // a PNG file
    std::string caption;  // one line under the picture
};

struct Layout {
    int columns = 4;
    int cell_width = 440;  // pixels; the height follows the frames' shape
};

// Writes the sheet to `out`. `font` is a TrueType file for the title and captions (an empty
// or unreadable font leaves the strips blank). Returns an error message, or "" on success.
std::string write_sheet(const std::string& out, const std::string& title, const std::vector<Cell>& cells,
                        const std::string& font, const Layout& layout = {});

}  // namespace contact_sheet
