// The per-level table: each level at each size measured in a child process of its own
// (`bench_levels --one LevelN --size WxH`, which prints one JSON line), `jobs` children at
// once, then the rows in order and, per size, how many levels are within each aim. With a
// file to write, the table replaces what stands between its lines <!-- levels --> and
// <!-- /levels --> and nothing else.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace bench {

struct TableRun {
    std::string self;  // this program, to run the children
    std::vector<std::string> levels;
    std::vector<std::pair<int, int>> sizes;
    bool both_turns = false;  // each level a second time with SDL's own turning copy
    int jobs = 1;
    std::string write_to;
};

// 0 when every child reported; 1 otherwise (the table is written all the same, the failed
// rows marked).
int run_table(const TableRun& run);

// Replaces what stands between the markers in `file` with `text`. False (with a message)
// when the file lacks them.
bool write_between_markers(const std::string& file, const std::string& open, const std::string& close,
                           const std::string& text);

}  // namespace bench
