/*
 * Renders the catalogue of sounds into an output folder. It parses the options, then for each
 * recipe makes the Signal, writes it as a WAV file and adds a line to a manifest, which is saved
 * after the last clip. The exit code is 2 for bad usage, 1 for a caught exception and 0 for
 * success.
 */
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "Catalogue.h"
#include "WavFile.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
    std::fprintf(stderr, "usage: synth_sounds --out DIR [--espeak PROGRAM]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path out;
    synth::SpeechContext speech;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option given last without its value fails this test and ends in Usage.
        if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (a == "--espeak" && i + 1 < argc)
            speech.espeak = argv[++i];
        else
            return Usage();
    }
    if (out.empty()) return Usage();
    auto start = std::chrono::steady_clock::now();
    speech.scratch = out / ".scratch";
    try {
        // Removed before any rendering, so a run that fails midway leaves no old list vouching for
        // the clips.
        fs::remove(out / "clips.txt");
        std::string manifest;
        std::uintmax_t bytes = 0;
        auto recipes = synth::Catalogue();
        for (const auto& r : recipes) {
            synth::Signal s = r.make(speech);
            fs::path file = out / r.path;
            synth::WavFile::Write(file, s);
            bytes += fs::file_size(file);
            char line[256];
            std::snprintf(line, sizeof line, "%s\t%.3f s\t%s\n", r.path.c_str(), s.seconds(),
                          s.channels() == 2 ? "stereo" : "mono");
            manifest += line;
        }
        // Speech recipes create this folder on demand; removing one that was never made is not an
        // error.
        fs::remove_all(speech.scratch);
        // Written last: the build treats this file as the sign that every clip exists.
        std::ofstream list(out / "clips.txt", std::ios::trunc);
        list << manifest;
        // Flushing here brings out a failed open or write while it can still be reported.
        if (!list.flush()) throw std::runtime_error("cannot write " + (out / "clips.txt").string());
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("synth_sounds: %zu clips (%.1f MB) in %.2f s -> %s\n", recipes.size(), bytes / 1e6,
                    seconds, out.string().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "synth_sounds: %s\n", e.what());
        return 1;
    }
    return 0;
}
