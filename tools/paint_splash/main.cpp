/*
 * Paints either the splash pictures or the icon set into a folder, and accepts exactly one of the
 * two options. Both paths delete their list file first, write the images and write the list last,
 * so a run that fails while painting leaves no list behind from an earlier one. The exit code is 0
 * on success, 1 when painting or writing fails and 2 for wrong arguments.
 */
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "Pictures.h"

namespace fs = std::filesystem;

namespace {

// The icon theme's layout (DIR/NxN/apps/skirmish.png), as the desktop looks the icon up by name.
int PaintIcons(const fs::path& dir) {
    try {
        fs::remove(dir / "icons.txt");
        std::string manifest;
        for (int size : paint::IconSizes()) {
            const std::string folder = std::to_string(size) + "x" + std::to_string(size);
            paint::PaintIcon(size).WritePng(dir / folder / "apps" / "skirmish.png");
            manifest += folder + "/apps/skirmish.png\n";
        }
        // Written last: the build treats this file as the sign that every size exists.
        std::ofstream list(dir / "icons.txt", std::ios::trunc);
        list << manifest;
        // The flush brings buffered write errors to light, and a failed open shows here too
        // because the stream stays in its failed state.
        if (!list.flush()) throw std::runtime_error("cannot write " + (dir / "icons.txt").string());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "paint_splash: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr const char* kUsage = "usage: paint_splash --out DIR | --icons DIR\n";
    fs::path out, icons;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option given last, without its folder, falls through to the usage message.
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--icons" && i + 1 < argc) {
            icons = argv[++i];
        } else {
            std::fprintf(stderr, "%s", kUsage);
            return 2;
        }
    }
    // The two are equal when both folders are missing or both are given.
    if (out.empty() == icons.empty()) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    if (!icons.empty()) return PaintIcons(icons);
    const auto start = std::chrono::steady_clock::now();
    try {
        fs::remove(out / "pictures.txt");
        std::string manifest;
        const auto recipes = paint::Catalogue();
        for (const paint::PictureRecipe& r : recipes) {
            const paint::Canvas picture = r.paint();
            picture.WritePng(out / (r.sprite + ".png"));
            // One line per picture, in catalogue order: name, tab, then width x height.
            manifest += r.sprite + "\t" + std::to_string(picture.width()) + "x" +
                        std::to_string(picture.height()) + "\n";
        }
        // Written last: the build treats this file as the sign that every picture exists.
        std::ofstream list(out / "pictures.txt", std::ios::trunc);
        list << manifest;
        if (!list.flush()) throw std::runtime_error("cannot write " + (out / "pictures.txt").string());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("paint_splash: %zu pictures in %.2f s -> %s\n", recipes.size(), seconds,
                    out.string().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "paint_splash: %s\n", e.what());
        return 1;
    }
    return 0;
}
