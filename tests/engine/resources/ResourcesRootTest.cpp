/*
 * Checks which asset folder Resources settles on for a given program path, using small folder
 * trees built on disk. Each layout is created in a scratch folder, the root is searched for from
 * the program's place in it, and a generated file name is then resolved to see whether the build
 * folder is still consulted. The root and overlays are shared by the whole process, so the tests
 * put the source tree's assets back when they finish.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/ContentError.h"
#include "engine/resources/Resources.h"

using engine::Resources;
namespace fs = std::filesystem;

namespace {

// A scratch folder laid out like a prefix, a build folder or a moved copy.
class ScratchLayout {
public:
    // mkdtemp writes the unique name over the six X's, so it needs a writable buffer that ends in
    // them. Runs side by side get separate folders.
    ScratchLayout() {
        std::string pattern = (fs::temp_directory_path() / "skirmish-root-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    // The error_code form reports a failed removal without throwing, which a destructor must not
    // do.
    ~ScratchLayout() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // A copy would delete the folder while the other object still uses it.
    ScratchLayout(const ScratchLayout&) = delete;
    ScratchLayout& operator=(const ScratchLayout&) = delete;

    // A trailing slash asks for an empty folder. Anything else becomes a one-character file with
    // its parent folders made first.
    void Add(const std::string& relative) const {
        fs::path p = path_ / relative;
        if (relative.ends_with('/')) {
            fs::create_directories(p);
            return;
        }
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

struct RootCase {
    const char* name;
    std::vector<const char*> files;
    const char* program;
    // The asset folder chosen, relative to the scratch folder; empty: the source tree's.
    const char* root;
    // Whether what the build generated is still looked up in the build folder.
    bool buildFolderOverlay;
};

// The second layout holds both candidates, so it fixes their order: the share folder wins over
// assets beside the program. Names become part of the test names and may hold just letters, digits
// and underscores.
const RootCase kRootCases[] = {
    {"InstalledPrefix", {"bin/skirmish", "share/skirmish/content/"}, "bin/skirmish", "share/skirmish", false},
    {"InstalledPrefixBeforeAssetsBesideTheProgram",
     {"usr/bin/skirmish", "usr/bin/assets/", "usr/share/skirmish/"},
     "usr/bin/skirmish",
     "usr/share/skirmish",
     false},
    {"BuildFolderInTheTree", {"build/skirmish", "assets/content/"}, "build/skirmish", "assets", true},
    {"AssetsBesideTheProgram", {"game/skirmish", "game/assets/"}, "game/skirmish", "game/assets", true},
    {"NothingBesideTheProgram", {"bin/skirmish"}, "bin/skirmish", "", true},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RootCase. Without it, failures print the struct's raw bytes.
void PrintTo(const RootCase& c, std::ostream* os) {
    *os << c.name;
}

class ResourcesRootTest : public ::testing::TestWithParam<RootCase> {
protected:
    // Runs after a failed assertion too, so one bad layout does not leave its deleted scratch
    // folder as the root for later tests.
    void TearDown() override {
        Resources::ClearOverlays();
        Resources::SetRoot(SKIRMISH_SOURCE_ASSETS);
    }
};

}  // namespace

TEST_P(ResourcesRootTest, ProgramFindsItsContent) {
    const RootCase& c = GetParam();
    ScratchLayout layout;
    for (const char* f : c.files) layout.Add(f);
    Resources::ClearOverlays();
    Resources::FindRoot("", (layout.path() / c.program).string());
    Resources::AddDefaultOverlays();

    // Canonical paths are compared because the temporary folder may itself be reached through a
    // symbolic link.
    const fs::path expected = *c.root ? layout.path() / c.root : fs::path(SKIRMISH_SOURCE_ASSETS);
    EXPECT_EQ(Resources::Root(), fs::weakly_canonical(expected));
    // A file only the build generates: an installed copy must read its own (here missing) one, never
    // the build folder's, which may be gone or newer.
    const fs::path generated = Resources::Resolve("pictures.txt");
    // Compares two truth values, so an overlay that is wrongly present fails just as a missing one
    // does.
    EXPECT_EQ(generated.parent_path() == fs::weakly_canonical(SKIRMISH_GENERATED_ASSETS),
              c.buildFolderOverlay)
        << generated;
}

INSTANTIATE_TEST_SUITE_P(Layouts, ResourcesRootTest, ::testing::ValuesIn(kRootCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The share folder is there to be found from the program's path, which shows that the folder named
// outright takes precedence over the search.
TEST(ResourcesRoot, ChosenFolderWinsAndAMissingOneIsRefused) {
    ScratchLayout layout;
    layout.Add("bin/skirmish");
    layout.Add("share/skirmish/");
    layout.Add("mine/");
    Resources::FindRoot((layout.path() / "mine").string(), (layout.path() / "bin/skirmish").string());
    EXPECT_EQ(Resources::Root(), fs::weakly_canonical(layout.path() / "mine"));
    EXPECT_THROW(Resources::FindRoot((layout.path() / "absent").string(), ""), engine::ContentError);
    Resources::SetRoot(SKIRMISH_SOURCE_ASSETS);
}
