/*
 * Builds a WAV image in memory and, as a separate step, writes bytes to disk. The encoder appends
 * the header fields and then the samples through small helpers, so the order of its calls is the
 * file layout. The writer accepts any bytes and reports failure in its returned string.
 */
#include "tools/sound_synth/wav_writer.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace sound_synth {

namespace {

// Byte by byte, so the file is little-endian whatever the machine.
void put_u16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
}

// The five-element array is four characters plus the terminator, which is not written.
void put_tag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> encode_wav(std::span<const std::int16_t> samples, int sample_rate) {
    constexpr std::uint16_t kChannels = 1;
    constexpr std::uint16_t kBits = 16;
    constexpr std::uint16_t kBlockAlign = kChannels * kBits / 8;
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * kBlockAlign);

    std::vector<std::uint8_t> out;
    out.reserve(44 + data_bytes);
    put_tag(out, "RIFF");
    // Counts what follows this field: the 44-byte header less its first 8 bytes, plus the samples.
    put_u32(out, 36 + data_bytes);
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put_u32(out, 16);
    put_u16(out, 1);  // PCM
    put_u16(out, kChannels);
    put_u32(out, static_cast<std::uint32_t>(sample_rate));
    // Bytes per second: 22050 Hz gives 44100.
    put_u32(out, static_cast<std::uint32_t>(sample_rate) * kBlockAlign);
    put_u16(out, kBlockAlign);
    put_u16(out, kBits);
    put_tag(out, "data");
    put_u32(out, data_bytes);
    // The cast keeps the two's complement bits: -2 becomes 0xFFFE, stored as FE FF.
    for (std::int16_t sample : samples) put_u16(out, static_cast<std::uint16_t>(sample));
    return out;
}

std::string write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return path.string() + ": cannot open for writing (" + std::strerror(errno) + ")";
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered bytes, so a late write error still reaches the check below.
    file.close();
    if (!file) return path.string() + ": write failed (" + std::strerror(errno) + ")";
    return {};
}

}  // namespace sound_synth
