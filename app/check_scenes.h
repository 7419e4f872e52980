// `foresight --check-scenes`: builds and validates every scene without running it.
#pragma once

#include <filesystem>
#include <ostream>

namespace app {
// Returns 0 when every scene builds; otherwise prints the first broken scene's error and returns 1.
int check_scenes(const std::filesystem::path& assets_root, std::ostream& out, std::ostream& err);
}  // namespace app
