// The committed game sounds: format, length, level, clean edges and seamless loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "tests/tools/sound_synth/wav_file.h"

namespace {

const std::filesystem::path kSoundDir = std::filesystem::path(FORESIGHT_SOURCE_DIR) / "assets" / "sounds";

struct Expected {
    const char* file;
    double min_seconds;
    double max_seconds;
};

// Readable names in test listings.
void PrintTo(const Expected& sound, std::ostream* out) { *out << sound.file; }

constexpr Expected kMusic[] = {
    {"start_game.wav", 16.0, 24.0}, {"sad1.wav", 16.0, 24.0}, {"sad2.wav", 16.0, 24.0}, {"sad3.wav", 16.0, 24.0},
};

constexpr Expected kCues[] = {
    {"btn_play.wav", 0.05, 0.4},       {"btn_gameplay.wav", 0.03, 0.3},   {"choose.wav", 0.1, 0.6},
    {"start_question.wav", 0.2, 1.0}, {"true_gameplay.wav", 0.3, 1.5}, {"false_gameplay.wav", 0.3, 1.5},
};

int peak_of(const WavFile& wav) {
    int peak = 0;
    for (std::int16_t s : wav.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

double rms_of(const WavFile& wav, std::size_t from, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = from; i < from + count; ++i) sum += static_cast<double>(wav.samples[i]) * wav.samples[i];
    return std::sqrt(sum / static_cast<double>(count));
}

class SoundFile : public testing::TestWithParam<Expected> {
protected:
    void SetUp() override {
        const std::filesystem::path path = kSoundDir / GetParam().file;
        ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing; run foresight-synth assets/sounds";
        wav_ = read_wav(path);
        ASSERT_EQ(wav_.error, "");
        ASSERT_EQ(wav_.sample_rate, 22050) << GetParam().file;
        ASSERT_GT(wav_.samples.size(), 64u) << GetParam().file;
    }
    WavFile wav_;
};

TEST_P(SoundFile, LastsTheExpectedTime) {
    EXPECT_GE(wav_.seconds(), GetParam().min_seconds) << GetParam().file;
    EXPECT_LE(wav_.seconds(), GetParam().max_seconds) << GetParam().file;
}

TEST_P(SoundFile, PeaksNearMinusOneDbfsWithoutClipping) {
    const double peak_dbfs = 20.0 * std::log10(peak_of(wav_) / 32768.0);
    EXPECT_LT(peak_of(wav_), 32767) << GetParam().file << " touches full scale";
    EXPECT_NEAR(peak_dbfs, -1.0, 0.5) << GetParam().file;
}

class Cue : public SoundFile {};
class MusicLoop : public SoundFile {};

TEST_P(Cue, StartsAndEndsInSilence) {
    // A few samples at each end: a sound cut off mid-wave would click here.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_LE(std::abs(wav_.samples[i]), 328) << GetParam().file << " sample " << i;
        EXPECT_LE(std::abs(wav_.samples[wav_.samples.size() - 1 - i]), 328) << GetParam().file << " sample -" << i + 1;
    }
}

TEST_P(MusicLoop, SeamHasNoClickOrGap) {
    const auto& s = wav_.samples;
    const std::size_t n = s.size();
    const auto at = [&](std::ptrdiff_t i) { return static_cast<double>(s[static_cast<std::size_t>((i % static_cast<std::ptrdiff_t>(n) + static_cast<std::ptrdiff_t>(n)) % static_cast<std::ptrdiff_t>(n))]); };

    // The step from the last sample to the first against the typical step between neighbours.
    double mean_step = 0.0;
    for (std::size_t i = 1; i < n; ++i) mean_step += std::abs(at(i) - at(i - 1));
    mean_step /= static_cast<double>(n - 1);
    EXPECT_LE(std::abs(at(0) - at(-1)), 4.0 * mean_step) << GetParam().file;

    // The bend of the wave across the seam against the bends just before and after it: a
    // cut makes a kink even where the two samples happen to be close.
    const auto bend = [&](std::ptrdiff_t i) { return std::abs(at(i + 1) - 2.0 * at(i) + at(i - 1)); };
    double nearby = 0.0;
    for (std::ptrdiff_t i = 1; i <= 32; ++i) nearby = std::max({nearby, bend(i), bend(-1 - i)});
    EXPECT_LE(std::max(bend(0), bend(-1)), nearby) << GetParam().file;

    // No gap: the music is playing on both sides of the seam.
    const std::size_t tenth = 2205;
    const double overall = rms_of(wav_, 0, n);
    EXPECT_GT(rms_of(wav_, 0, tenth), 0.25 * overall) << GetParam().file << " starts nearly silent";
    EXPECT_GT(rms_of(wav_, n - tenth, tenth), 0.25 * overall) << GetParam().file << " ends nearly silent";
}

std::string file_stem(const testing::TestParamInfo<Expected>& info) {
    std::string name = info.param.file;
    name = name.substr(0, name.find('.'));
    std::erase(name, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Music, SoundFile, testing::ValuesIn(kMusic), file_stem);
INSTANTIATE_TEST_SUITE_P(Cues, SoundFile, testing::ValuesIn(kCues), file_stem);
INSTANTIATE_TEST_SUITE_P(Committed, Cue, testing::ValuesIn(kCues), file_stem);
INSTANTIATE_TEST_SUITE_P(Committed, MusicLoop, testing::ValuesIn(kMusic), file_stem);

TEST(SoundSet, MusicLoopsAreEquallyLoud) {
    // They swap as the stories change; a jump in level would be noticed.
    std::vector<double> levels;
    for (const Expected& sound : kMusic) {
        const WavFile wav = read_wav(kSoundDir / sound.file);
        ASSERT_EQ(wav.error, "");
        levels.push_back(20.0 * std::log10(rms_of(wav, 0, wav.samples.size()) / 32768.0));
    }
    const auto [quietest, loudest] = std::minmax_element(levels.begin(), levels.end());
    EXPECT_LE(*loudest - *quietest, 3.0);
}

TEST(SoundSet, FitsTheSizeBudget) {
    std::uintmax_t total = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kSoundDir)) {
        if (entry.is_regular_file()) total += entry.file_size();
    }
    EXPECT_LT(total, 6u * 1024u * 1024u);
}

}  // namespace
