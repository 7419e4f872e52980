// Canonical 44-byte-header WAV files: PCM, 16-bit, mono, little-endian.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace sound_synth {

// The complete file contents.
std::vector<std::uint8_t> encode_wav(std::span<const std::int16_t> samples, int sample_rate);

// Writes `bytes` to `path`. Returns an empty string on success, otherwise a message that
// names the file and the reason.
std::string write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace sound_synth
