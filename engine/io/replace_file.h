// Replacing a small file the game writes whole (the stand-in services' files) so that a kill,
// a crash or a full disk at any moment leaves either the old file or the new one, never a
// truncated mix: the text goes to a file beside it, is flushed to the disk, and is then
// renamed over the old one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// False, with `error` naming the file and the cause, when the text could not be written in
// full; the old file is then as it was, and no file is left beside it.
bool replace_file(const std::filesystem::path& file, std::string_view text, std::string& error);

}  // namespace engine
