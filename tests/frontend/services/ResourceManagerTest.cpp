#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "frontend/services/ResourceManager.h"
#include "frontend/services/SpriteDescriptor.h"

namespace fs = std::filesystem;

namespace {

ResourceManager& Resources() {
    return ResourceManager::GetInstance();
}

std::vector<std::string> Names(const std::vector<Sprite>& sprites) {
    std::vector<std::string> out;
    for (const Sprite& s : sprites) out.push_back(s.name);
    return out;
}

TEST(ResourceManager, HeadSpritePathsWithThePlaceholderOutsideOneToNine) {
    struct Case {
        int index;
        const char* path;
    };
    const std::vector<Case> cases = {
        {1, "HeadSprite/HeadSprites/HeadSprite1"}, {5, "HeadSprite/HeadSprites/HeadSprite5"},
        {9, "HeadSprite/HeadSprites/HeadSprite9"}, {0, "HeadSprite/UnKnown/Unknown"},
        {10, "HeadSprite/UnKnown/Unknown"},        {-1, "HeadSprite/UnKnown/Unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(Resources().GetHeadSprite(c.index).path, c.path);
    }
    EXPECT_EQ(Resources().GetHeadSprite(3).name, "HeadSprite3");
}

TEST(ResourceManager, RankMedalIsClampedToTheFirstThree) {
    struct Case {
        int rank;
        const char* path;
    };
    const std::vector<Case> cases = {
        {-4, "LeaderBoard/Rank/Rank1"}, {0, "LeaderBoard/Rank/Rank1"}, {1, "LeaderBoard/Rank/Rank1"},
        {2, "LeaderBoard/Rank/Rank2"},  {3, "LeaderBoard/Rank/Rank3"}, {7, "LeaderBoard/Rank/Rank3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        EXPECT_EQ(Resources().GetLeaderBoardRankIMg(c.rank).path, c.path);
    }
}

TEST(ResourceManager, ShippedImageListsAreCompleteAndInNameOrder) {
    EXPECT_EQ(
        Names(Resources().GetHeadSprites()),
        (std::vector<std::string>{"HeadSprite1", "HeadSprite2", "HeadSprite3", "HeadSprite4", "HeadSprite5",
                                  "HeadSprite6", "HeadSprite7", "HeadSprite8", "HeadSprite9"}));
    const std::vector<Sprite> frames = Resources().GetBlingBlingSprites();
    ASSERT_EQ(frames.size(), 8u);
    EXPECT_EQ(frames.front().path, "UIInterface/BlingBling/BlingBling_00");
    EXPECT_EQ(frames.back().path, "UIInterface/BlingBling/BlingBling_07");
    // Every image a lookup can return exists and is a well-formed descriptor.
    for (int i = -1; i <= 10; ++i) EXPECT_NO_THROW(Resources().GetHeadSprite(i));
    for (int r = 1; r <= 3; ++r) EXPECT_NO_THROW(Resources().GetLeaderBoardRankIMg(r));
}

TEST(ResourceManager, WindowTemplatePathsComeFromTheWindowTable) {
    struct Case {
        UIType type;
        const char* path;
    };
    const std::vector<Case> cases = {
        {UIType::ShopPlane, "UIInterface/ShopPlane"},
        {UIType::SignPlane, "UIInterface/DailyBonus"},
        {UIType::RecieveRewardPlane, "UIInterface/RecieveReward"},
        {UIType::DailyTaskPlane, "UIInterface/DailyTaskPlane"},
    };
    for (const Case& c : cases) EXPECT_EQ(Resources().GetWindowTemplatePath(c.type), c.path);
    EXPECT_THROW(Resources().GetWindowTemplatePath(UIType::UnKnown), std::out_of_range);
}

TEST(ResourceManager, EveryWindowTypeHasAPathAndItsNameRoundTrips) {
    for (int v = 1; v <= 20; ++v) {
        const UIType type = static_cast<UIType>(v);
        if (UITypeName(type).empty()) continue;
        SCOPED_TRACE(v);
        EXPECT_EQ(UITypeFromName(UITypeName(type)), type);
        EXPECT_NO_THROW(Resources().GetWindowTemplatePath(type));
    }
    EXPECT_EQ(UITypeFromName("shopplane"), std::nullopt);
}

TEST(ResourceManager, AudioClipsHoldEveryNameTheAudioServicePlays) {
    // The clips are synthesized into the build folder; look there alone (overlays stay for good).
    engine::Resources::SetRoot(SKIRMISH_GENERATED_ASSETS);
    std::vector<std::string> names;
    for (const std::string& clip : Resources().GetAllAudioClip())
        names.push_back(fs::path(clip).stem().string());
    engine::Resources::SetRoot(SKIRMISH_SOURCE_ASSETS);
    for (const char* name :
         {"Music_MainInterface", "Music_InGame", "Sound_Button", "Sound_HeadShoot", "Sound_GetCoin"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

// An asset folder of the test's own, so file names and broken files can be chosen.
class ScratchAssets : public ::testing::Test {
protected:
    void SetUp() override { engine::Resources::SetRoot(dir.Path()); }
    void TearDown() override { engine::Resources::SetRoot(SKIRMISH_SOURCE_ASSETS); }
    void Write(const std::string& relative, const std::string& text) {
        fs::path p = dir.Path() / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    void WriteImage(const std::string& relative) { Write(relative, R"({"size": [8, 8], "shapes": []})"); }
    services_test::TempDir dir;
};

TEST_F(ScratchAssets, ListsSortByNameInByteOrder) {
    for (const char* n : {"HeadSprite2", "HeadSprite10", "HeadSprite1", "Headsprite0", "HeadSprite1-b"})
        WriteImage(std::string("HeadSprite/HeadSprites/") + n + ".json");
    Write("HeadSprite/HeadSprites/notes.txt", "not an image");
    // "1-b" sorts after "1" by name even though "1-b.json" sorts before "1.json" as a file name.
    EXPECT_EQ(Names(Resources().GetHeadSprites()),
              (std::vector<std::string>{"HeadSprite1", "HeadSprite1-b", "HeadSprite10", "HeadSprite2",
                                        "Headsprite0"}));
}

TEST_F(ScratchAssets, TemplatesLoadByTheirPaths) {
    const std::string object = R"({"name": "Model"})";
    Write("UIInterface/Common/Tips.json", object);
    Write("UIInterface/Common/UIWindowPanel.json", object);
    Write("WeaponModel/AK47.json", object);
    Write("WeaponInGame/Rifles/M4A1.json", object);
    Write("WeaponInGame/Rifles/AK47.json", object);
    Write("WeaponInGame/Pistols/Glock.json", object);
    EXPECT_EQ(Resources().GetTips().path(), "UIInterface/Common/Tips");
    EXPECT_EQ(Resources().GetWindowPanelTemplate().path(), "UIInterface/Common/UIWindowPanel");
    EXPECT_EQ(Resources().LoadWeapon("AK47").path(), "WeaponModel/AK47");
    std::vector<std::string> hands;
    for (const GameTemplate& t : Resources().GetHandsWeaponModels("Rifles")) hands.push_back(t.path());
    EXPECT_EQ(hands, (std::vector<std::string>{"WeaponInGame/Rifles/AK47", "WeaponInGame/Rifles/M4A1"}));
}

TEST_F(ScratchAssets, AudioClipsAreTheWaveFilesUnderMusic) {
    Write("Music/Scratch/Zz_Last.wav", "RIFF");
    Write("Music/Scratch/Sub/Aa_First.wav", "RIFF");
    Write("Music/Scratch/readme.txt", "");
    // Overlays added by other parts of the run may list their own clips too.
    std::vector<std::string> mine;
    for (const std::string& clip : Resources().GetAllAudioClip())
        if (clip.starts_with("Music/Scratch/")) mine.push_back(clip);
    EXPECT_EQ(mine, (std::vector<std::string>{"Music/Scratch/Sub/Aa_First.wav", "Music/Scratch/Zz_Last.wav"}))
        << "every clip in the subtree, by clip name";
}

TEST_F(ScratchAssets, BrokenContentIsRefusedNamingTheFile) {
    struct Case {
        const char* what;
        const char* file;
        const char* text;
        std::function<void()> load;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"missing head icon", nullptr, nullptr, [] { Resources().GetHeadSprite(2); }, "HeadSprite2"},
        {"image that is not JSON", "LeaderBoard/Rank/Rank1.json", "{ nope",
         [] { Resources().GetLeaderBoardRankIMg(1); }, "LeaderBoard/Rank/Rank1.json"},
        {"image without a size", "LeaderBoard/Rank/Rank2.json", R"({"shapes": []})",
         [] { Resources().GetLeaderBoardRankIMg(2); }, "LeaderBoard/Rank/Rank2.json: field 'size': missing"},
        {"missing template", nullptr, nullptr, [] { Resources().LoadWeapon("Nothing"); },
         "WeaponModel/Nothing"},
        {"unknown window type in the table", "UIInterface/windows.json",
         R"({"windows": {"ShopPlain": "ShopPlane"}})",
         [] { Resources().GetWindowTemplatePath(UIType::ShopPlane); },
         "UIInterface/windows.json: windows: field 'ShopPlain': is not a window type"},
        {"unknown member of the table", "UIInterface/windows.json",
         R"({"windows": {"ShopPlane": "ShopPlane"}, "window": {}})",
         [] { Resources().GetWindowTemplatePath(UIType::ShopPlane); },
         "UIInterface/windows.json: field 'window': unknown field"},
        {"path of another type", "UIInterface/windows.json", R"({"windows": {"ShopPlane": 3}})",
         [] { Resources().GetWindowTemplatePath(UIType::ShopPlane); },
         "UIInterface/windows.json: windows: field 'ShopPlane': expected a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.file) Write(c.file, c.text);
        engine::Resources::ClearCache();
        try {
            c.load();
            ADD_FAILURE() << "no error";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// A template's descriptor pictures are checked when it is made and drawn only when first shown;
// other sprite names are left to the sprite library.
TEST_F(ScratchAssets, ATemplatesPicturesAreCheckedAtOnceAndDrawnWhenShown) {
    Write("Scratch/Good.json",
          R"({"size": [4, 2], "shapes": [{"type": "rect", "rect": [0, 0, 4, 2], "color": "#ff0000"}]})");
    Write("Scratch/Broken.json", R"({"size": [4, 2], "shapes": [{"type": "square", "color": "#ff0000"}]})");
    engine::Resources::ClearCache();
    engine::SpriteLibrary& library = engine::SpriteLibrary::Shared();
    library.Clear();
    engine::World world;
    engine::GameObject* root = world.ActiveScene().CreateGameObject("Window");
    root->AddComponent<engine::Image>()->sprite = "Scratch/Good";
    engine::GameObject* hidden = world.ActiveScene().CreateGameObject("Hidden", &root->transform());
    hidden->AddComponent<engine::Image>()->sprite = "Scratch/NoDescriptor";
    hidden->SetActive(false);
    Resources().LoadTemplateSprites(*root);
    EXPECT_TRUE(library.Has("Scratch/Good"));
    EXPECT_FALSE(library.Has("Scratch/NoDescriptor")) << "no descriptor: left to the library";
    const engine::SpriteImage& drawn = library.Get("Scratch/Good");
    EXPECT_EQ(drawn.width, 4 * SpriteDescriptor::kPixelsPerUnit);
    EXPECT_EQ(drawn.height, 2 * SpriteDescriptor::kPixelsPerUnit);
    EXPECT_EQ(drawn.rgba[0], 255);

    hidden->GetComponent<engine::Image>()->sprite = "Scratch/Broken";
    try {
        Resources().LoadTemplateSprites(*root);
        ADD_FAILURE() << "a broken picture passed";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("Scratch/Broken.json"), std::string::npos) << e.what();
    }
    library.Clear();
}

}  // namespace
