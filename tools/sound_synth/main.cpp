// foresight-synth OUTPUT_DIR: writes every game sound as a WAV file into OUTPUT_DIR.
#include <cstdio>

#include "tools/sound_synth/catalogue.h"

// Exits with 2 on wrong usage, 1 if any error was reported and 0 otherwise. Files that were
// written are still listed on stdout when others failed, while errors go to stderr.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: foresight-synth OUTPUT_DIR\n"
                             "  writes every game sound (16-bit mono WAV) into OUTPUT_DIR, e.g. assets/sounds\n");
        return 2;
    }
    const sound_synth::WriteReport report = sound_synth::write_all(argv[1]);
    for (const std::string& path : report.written) std::printf("SYNTH: wrote %s\n", path.c_str());
    for (const std::string& message : report.errors) std::fprintf(stderr, "SYNTH: error: %s\n", message.c_str());
    return report.errors.empty() ? 0 : 1;
}
