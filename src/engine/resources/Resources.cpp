/*
 * Finds the asset folder and turns relative asset paths into files, text, parsed JSON and
 * listings. Lookups go through Resolve, which tries the root first and then the overlays in the
 * order they were added. Root, overlays and the JSON cache are shared by the whole process without
 * locking, and changing the root or the overlays empties the cache. FindRoot should come before
 * AddDefaultOverlays, which depends on the kind of root that was found.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

static fs::path g_root;
static std::vector<fs::path> g_overlays;
// The root is an installed copy, which already holds what the build generated.
static bool g_rootHoldsGenerated = false;
static std::map<std::string, nlohmann::json>& Cache() {
    static std::map<std::string, nlohmann::json> c;
    return c;
}

void Resources::SetRoot(const fs::path& dir) {
    g_root = fs::weakly_canonical(dir);
    // Reset on each change of root; FindRoot raises it again after this call for an installed
    // copy, so that order matters.
    g_rootHoldsGenerated = false;
    ClearCache();
}

void Resources::FindRoot(const std::string& overrideDir, const std::string& programPath) {
    std::vector<fs::path> candidates;
    if (!overrideDir.empty()) {
        // A folder named explicitly must exist; there is no fallback to the other candidates.
        if (!fs::is_directory(overrideDir))
            throw ContentError("asset folder '" + overrideDir + "' does not exist");
        SetRoot(overrideDir);
        return;
    }
    if (!programPath.empty()) {
        // For /opt/g/bin/game, exe is /opt/g/bin and the folder tried first is
        // /opt/g/share/skirmish.
        const fs::path exe = fs::weakly_canonical(fs::path(programPath)).parent_path();
        // An installed copy (bin/ beside share/skirmish/, wherever the prefix was moved) wins, and
        // holds the files generated at build time too.
        const fs::path installed = exe.parent_path() / "share" / "skirmish";
        if (fs::is_directory(installed)) {
            SetRoot(installed);
            g_rootHoldsGenerated = true;
            return;
        }
        candidates.push_back(exe / "assets");
        candidates.push_back(exe.parent_path() / "assets");
    }
    candidates.push_back(SKIRMISH_SOURCE_ASSETS);
    // The first existing folder wins, so assets next to the program come before the source tree.
    for (auto& c : candidates)
        if (fs::is_directory(c)) {
            SetRoot(c);
            return;
        }
    throw ContentError(
        "no asset folder found (looked in ../share/skirmish and next to the program, and in the source "
        "tree); use --assets DIR");
}

void Resources::AddOverlay(const fs::path& dir) {
    // Made canonical so that one folder spelled two ways is added once.
    fs::path p = fs::weakly_canonical(dir);
    if (std::find(g_overlays.begin(), g_overlays.end(), p) == g_overlays.end()) g_overlays.push_back(p);
    ClearCache();
}

void Resources::AddDefaultOverlays() {
#ifdef SKIRMISH_GENERATED_ASSETS
    // The build folder may be gone, or hold files of a newer build than the installed ones.
    if (g_rootHoldsGenerated) return;
    if (fs::is_directory(SKIRMISH_GENERATED_ASSETS))
        AddOverlay(SKIRMISH_GENERATED_ASSETS);
    else
        Log::Warn("generated assets folder '{}' is missing; build the project to synthesize the sounds",
                  SKIRMISH_GENERATED_ASSETS);
#endif
}

void Resources::ClearOverlays() {
    g_overlays.clear();
    ClearCache();
}

const fs::path& Resources::Root() {
    // Without an earlier SetRoot or FindRoot, the first use settles on the source tree.
    if (g_root.empty()) SetRoot(SKIRMISH_SOURCE_ASSETS);
    return g_root;
}

fs::path Resources::Resolve(const std::string& relative) {
    fs::path rel(relative);
    // Colons and backslashes are refused on every platform, so a path such as "C:x" or "a\b" fails
    // the same way everywhere.
    if (rel.is_absolute() || relative.find(':') != std::string::npos ||
        relative.find('\\') != std::string::npos)
        throw ContentError("asset path '" + relative + "' is not relative to the asset folder");
    // Compares whole path parts: "a..b.png" passes, while "a/../b.png" is refused even though it
    // would stay inside.
    for (auto& part : rel)
        if (part == "..") throw ContentError("asset path '" + relative + "' leaves the asset folder");
    fs::path primary = Root() / rel;
    if (!g_overlays.empty() && !fs::exists(primary))
        for (auto& o : g_overlays)
            if (fs::exists(o / rel)) return o / rel;
    // Also returned when the file exists nowhere, so callers must check for themselves; ReadText
    // reports this path in its error.
    return primary;
}

bool Resources::Exists(const std::string& relative) {
    try {
        // A malformed path counts as not existing. Other file system errors still reach the
        // caller.
        return fs::exists(Resolve(relative));
    } catch (const ContentError&) {
        return false;
    }
}

std::string Resources::ReadText(const std::string& relative) {
    fs::path p = Resolve(relative);
    // Binary mode keeps line endings as stored.
    std::ifstream in(p, std::ios::binary);
    if (!in) throw ContentError("cannot read asset '" + relative + "' (" + p.string() + ")");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

nlohmann::json Resources::ParseJson(const std::string& text, const std::string& file) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // Turn the byte offset into a line and column a person can find.
        size_t line = 1, col = 1;
        for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        throw ContentError(file + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " + e.what());
    } catch (const nlohmann::json::exception& e) {
        // Valid syntax the parser still cannot hold, such as a number too large for a double.
        throw ContentError(file + ": " + e.what());
    }
}

const nlohmann::json& Resources::LoadJson(const std::string& relativeIn) {
    std::string relative = relativeIn;
    // "maps/town" and "maps/town.json" share one cache entry. A name like "level.1" already has an
    // extension and is left alone.
    if (fs::path(relative).extension().empty()) relative += ".json";
    auto& cache = Cache();
    auto it = cache.find(relative);
    if (it != cache.end()) return it->second;
    std::string text = ReadText(relative);
    // Reading and parsing throw before anything is stored, so a failed file is read again next
    // time. The returned reference survives later loads, as std::map does not move its elements,
    // but not ClearCache.
    return cache.emplace(relative, ParseJson(text, relative)).first->second;
}

std::vector<std::string> Resources::List(const std::string& folder, const std::string& extension,
                                         bool recursive) {
    std::vector<std::string> out;
    Resolve(folder);  // refuses paths that leave the folder
    std::vector<fs::path> roots{Root()};
    roots.insert(roots.end(), g_overlays.begin(), g_overlays.end());
    for (auto& root : roots) {
        fs::path dir = root / folder;
        if (!fs::is_directory(dir)) continue;
        auto add = [&](const fs::directory_entry& e) {
            if (!e.is_regular_file()) return;
            // The extension includes its dot and is compared exactly, so ".png" does not match
            // ".PNG".
            if (!extension.empty() && e.path().extension() != extension) return;
            std::string rel = fs::relative(e.path(), root).generic_string();
            // A file present in both the root and an overlay is listed once, under the relative
            // path that Resolve accepts.
            if (std::find(out.begin(), out.end(), rel) == out.end()) out.push_back(rel);
        };
        if (recursive)
            for (auto& e : fs::recursive_directory_iterator(dir)) add(e);
        else
            for (auto& e : fs::directory_iterator(dir)) add(e);
    }
    // Directory iteration has no fixed order; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

// Destroys the parsed documents, so references from LoadJson must not be kept across it, nor
// across SetRoot, AddOverlay or ClearOverlays, which call it.
void Resources::ClearCache() {
    Cache().clear();
}

}  // namespace engine
