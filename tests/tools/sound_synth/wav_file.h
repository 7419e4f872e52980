// A strict little WAV reader for the tests, written apart from the tool's writer so that a
// mistake in one is not mirrored by the other.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Loads a whole file into memory and walks its RIFF chunks, skipping unknown ones, until the first
// data chunk has been decoded. Problems in the file come back as text in `error`, so callers check
// that before the other fields. A failed read can still carry a sample rate, set before a later
// chunk was rejected.
struct WavFile {
    std::string error;  // empty when the file is a valid 16-bit mono PCM WAV
    int sample_rate = 0;
    std::vector<std::int16_t> samples;

    double seconds() const { return sample_rate > 0 ? static_cast<double>(samples.size()) / sample_rate : 0.0; }
};

inline std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline WavFile read_wav(const std::filesystem::path& path) {
    WavFile wav;
    const std::vector<std::uint8_t> bytes = read_bytes(path);
    // Little-endian whatever the host: bytes 0x22 0x56 give 0x5622, which is 22050. Nothing here
    // checks bounds, so each caller first makes sure the bytes exist.
    const auto u16 = [&](std::size_t at) { return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8); };
    const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    const auto tag = [&](std::size_t at) { return std::string(bytes.begin() + at, bytes.begin() + at + 4); };
    const auto fail = [&](const std::string& why) {
        wav.error = path.string() + ": " + why;
        return wav;
    };
    // The length test comes first so that tag never reads past a short or empty buffer; a file
    // that cannot be opened also ends here.
    if (bytes.size() < 12 || tag(0) != "RIFF" || tag(8) != "WAVE") return fail("not a RIFF/WAVE file");
    if (u32(4) != bytes.size() - 8) return fail("RIFF size does not match the file size");
    bool have_format = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = tag(at);
        const std::size_t size = u32(at + 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size()) return fail("chunk '" + id + "' runs past the end");
        if (id == "fmt ") {
            if (size < 16) return fail("fmt chunk too short");
            if (u16(body) != 1) return fail("not PCM");
            if (u16(body + 2) != 1) return fail("not mono");
            if (u16(body + 14) != 16) return fail("not 16-bit");
            wav.sample_rate = static_cast<int>(u32(body + 4));
            // One 16-bit channel takes 2 bytes a sample, so 22050 Hz must declare 44100 bytes a
            // second.
            if (u32(body + 8) != u32(body + 4) * 2 || u16(body + 12) != 2) return fail("inconsistent byte rate or block align");
            have_format = true;
        } else if (id == "data") {
            if (!have_format) return fail("data before fmt");
            if (size % 2 != 0) return fail("odd data size");
            for (std::size_t i = 0; i < size; i += 2) wav.samples.push_back(static_cast<std::int16_t>(u16(body + i)));
            return wav;
        }
        // Chunks start on even offsets: one of 5 bytes at offset 12 is followed by a pad byte, and
        // the next starts at 26.
        at = body + size + (size & 1);
    }
    return fail("no data chunk");
}
