#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// Files of the game's asset folder, addressed by paths relative to it ("templates/props/Barrel").
// Paths that would leave the folder (absolute, "..", drive letters) are refused.
class Resources {
public:
    // Picks the asset folder: `overrideDir` when given, else the installed "../share/skirmish" from
    // the folder of the program file `programPath` (Device::ProgramFile), else "assets" next to it
    // or one folder up, else the source tree's folder. Fails with a clear message when none
    // exists. SetRoot forgets the choice.
    static void SetRoot(const std::filesystem::path& dir);
    static void FindRoot(const std::string& overrideDir, const std::string& programPath);
    static const std::filesystem::path& Root();
    // Adds a folder searched after the root (e.g. sounds generated at build time). A path is
    // looked up in the root first, then in each overlay in the order added.
    static void AddOverlay(const std::filesystem::path& dir);
    // Adds the overlays every build has: the folder of files generated at build time (the
    // synthesized sounds), when it exists; none when FindRoot chose an installed copy, which holds
    // those files itself.
    static void AddDefaultOverlays();
    // Forgets every overlay (tests that build their own asset folders).
    static void ClearOverlays();

    // Full path of an asset; throws ContentError for a path that leaves the folder.
    static std::filesystem::path Resolve(const std::string& relative);
    static bool Exists(const std::string& relative);
    static std::string ReadText(const std::string& relative);
    // Parsed JSON (".json" is added when the path has no extension), cached; a parse error names
    // the file, the byte position and the parser's message.
    static const nlohmann::json& LoadJson(const std::string& relative);
    static nlohmann::json ParseJson(const std::string& text, const std::string& fileForMessages);
    // Relative paths of the files directly in `folder` (or in its whole subtree), sorted by name.
    static std::vector<std::string> List(const std::string& folder, const std::string& extension = "",
                                         bool recursive = false);
    static void ClearCache();
};

}  // namespace engine
