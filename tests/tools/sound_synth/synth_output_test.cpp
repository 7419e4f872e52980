// The tool itself: it reproduces the committed files exactly and reports unusable folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/tools/sound_synth/wav_file.h"
#include "tools/sound_synth/catalogue.h"

namespace {

// The first two tests hold the sound folder to the catalogue, one by file content and one by file
// name, while the third gives write_all a target it cannot create. Generated files go under
// kScratch in the build tree, so the committed sounds are only read. A failed ASSERT leaves its
// test's folder behind for inspection.
const std::filesystem::path kSoundDir = std::filesystem::path(FORESIGHT_SOURCE_DIR) / "assets" / "sounds";
const std::filesystem::path kScratch = std::filesystem::path(FORESIGHT_BINARY_DIR) / "sound_synth_test";

TEST(SoundSynth, RegeneratesTheCommittedFilesByteForByte) {
    // Each test has its own folder: ctest may run them side by side.
    const std::filesystem::path scratch = kScratch / "regenerate";
    // Clears what an earlier run left if it stopped at an ASSERT, before the removal at the end.
    std::filesystem::remove_all(scratch);
    const sound_synth::WriteReport report = sound_synth::write_all(scratch);
    ASSERT_TRUE(report.errors.empty()) << report.errors.front();
    ASSERT_EQ(report.written.size(), sound_synth::catalogue().size());
    for (const sound_synth::SoundDef& sound : sound_synth::catalogue()) {
        const std::string name(sound.file_name);
        const auto fresh = read_bytes(scratch / name);
        const auto committed = read_bytes(kSoundDir / name);
        // read_bytes gives an empty vector for a file it cannot open, so two missing files would
        // pass the comparison below.
        EXPECT_FALSE(fresh.empty()) << name;
        EXPECT_TRUE(fresh == committed) << name << " differs from the committed file; "
                                        << "run foresight-synth assets/sounds and commit the result";
    }
    std::filesystem::remove_all(scratch);
}

TEST(SoundSynth, CatalogueMatchesTheFilesInTheSoundFolder) {
    std::set<std::string> made;
    for (const sound_synth::SoundDef& sound : sound_synth::catalogue()) made.emplace(sound.file_name);
    std::set<std::string> committed;
    for (const auto& entry : std::filesystem::directory_iterator(kSoundDir)) {
        if (entry.path().extension() == ".wav") committed.insert(entry.path().filename().string());
    }
    // Equality works both ways: a stray .wav in the folder fails, and so does a catalogue entry
    // without a file.
    EXPECT_EQ(made, committed);
}

TEST(SoundSynth, ReportsAnOutputFolderItCannotCreate) {
    const std::filesystem::path scratch = kScratch / "blocked";
    std::filesystem::create_directories(scratch);
    // A regular file as the parent makes creating the folder fail whatever the user's permissions,
    // even for root.
    const std::filesystem::path blocker = scratch / "a_file";
    std::ofstream(blocker) << "not a folder";
    const std::filesystem::path target = blocker / "sounds";

    const sound_synth::WriteReport report = sound_synth::write_all(target);
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors.front().find(target.string()), std::string::npos) << report.errors.front();
    EXPECT_TRUE(report.written.empty());
    std::filesystem::remove_all(scratch);
}

}  // namespace
