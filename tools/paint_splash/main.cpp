#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "Pictures.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    fs::path out;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "usage: paint_splash --out DIR\n");
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: paint_splash --out DIR\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    try {
        fs::remove(out / "pictures.txt");
        std::string manifest;
        const auto recipes = paint::Catalogue();
        for (const paint::PictureRecipe& r : recipes) {
            const paint::Canvas picture = r.paint();
            picture.WritePng(out / (r.sprite + ".png"));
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
