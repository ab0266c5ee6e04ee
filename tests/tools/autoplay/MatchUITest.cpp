/*
 * Checks how MatchSceneSetup::AddMatchUI builds a match's interface from a JSON list of templates:
 * which entries it takes for a kind of match, what it wires into the controller and the manager,
 * and which lists it refuses. The fixture writes tiny templates into a temporary folder, makes
 * that folder the resource root and adds the game's assets as an overlay. A test calls Prepare for
 * an inactive controller object, then Add, which writes the list and builds from it. Root and
 * overlays are shared by the whole process, so the destructor has to put them back for later
 * tests.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "match/GameController.h"
#include "match/GameControllerNormalMode.h"
#include "match/GameManager.h"
#include "match/MapInfo.h"
#include "match/MatchFinishPanel.h"
#include "match/MatchSceneSetup.h"
#include "match/MatchWeaponChooser.h"

// What the results helpers and the weapon chooser provide, reduced to being findable.
class TestFinishPanel : public engine::Component, public MatchFinishPanel {
public:
    // No test here ends a match, so the result is ignored.
    void SetGameEndValue(bool) override {}
};
// The templates name the component by its type string, so it has to be registered before one of
// them is built.
REGISTER_COMPONENT(TestFinishPanel);

class TestWeaponChooser : public engine::Component, public MatchWeaponChooser {
public:
    void UpdateWeaponListInfos() override {}
};
REGISTER_COMPONENT(TestWeaponChooser);

namespace {

// An output stream does not create folders, so they are made first. The unnamed stream closes at
// the end of its statement, so the text is on disk before anyone reads it, and a second write
// replaces the first.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Builds a template's text. Root("Hud") gives {"name": "Hud", "active": true, "components":
// [{"type": "RectTransform"}]}. A given component goes on a child called "Inner" rather than on
// the root, so AddMatchUI has to look below the root to find it.
std::string Root(const char* name, const char* component = nullptr, bool active = true) {
    std::string s = std::string(R"({"name": ")") + name + R"(", "active": )" + (active ? "true" : "false") +
                    R"(, "components": [{"type": "RectTransform"})";
    // The text so far leaves the components array open: both branches start by closing it, and the
    // first adds the child before closing the root.
    s += component ? std::string(R"(], "children": [{"name": "Inner", "components": [{"type": ")") +
                         component + R"("}]}]})"
                   : "]}";
    return s;
}

class MatchUI : public ::testing::Test {
protected:
    MatchUI() {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        own_ = std::filesystem::path(::testing::TempDir()) / ("match-ui-" + std::to_string(::getpid()));
        Write(own_ / "ui/Hud.json", Root("Hud"));
        // Both results templates are saved inactive, so the panel must be found under a root that
        // is switched off.
        Write(own_ / "ui/Finish.json", Root("Finish", "TestFinishPanel", false));
        Write(own_ / "ui/FinishNormal.json", Root("FinishNormal", "TestFinishPanel", false));
        Write(own_ / "ui/Chooser.json", Root("Chooser", "TestWeaponChooser"));
        // Valid JSON with a component type that is not registered: the fault shows only when the
        // template itself is built.
        Write(own_ / "ui/Broken.json", R"({"name": "Broken", "components": [{"type": "NoSuchThing"}]})");
        engine::Resources::SetRoot(own_);
        // The player's parts come from the game's assets.
        engine::Resources::ClearOverlays();
        engine::Resources::AddOverlay(SKIRMISH_SOURCE_ASSETS);
        engine::Resources::AddDefaultOverlays();
        engine::Resources::ClearCache();
    }
    // Runs after each test, failed ones included. The root is moved back before the folder it
    // pointed to is deleted.
    ~MatchUI() override {
        engine::Resources::SetRoot(SKIRMISH_SOURCE_ASSETS);
        engine::Resources::ClearOverlays();
        engine::Resources::AddDefaultOverlays();
        engine::Resources::ClearCache();
        std::filesystem::remove_all(own_);
    }

    // A match scene's controller object, kept inactive: only its fields are looked at.
    MatchSceneSetup::Prepared Prepare(bool mission) {
        MatchSceneSetup::Prepared p;
        engine::GameObject* info = world.ActiveScene().CreateGameObject("Map Info");
        info->SetActive(false);
        p.map = info->AddComponent<MapInfo>();
        p.map->kind = mission ? MapInfo::kMission : MapInfo::kDeathmatch;
        p.controller = world.ActiveScene().CreateGameObject("Match");
        p.controller->SetActive(false);
        // The controller's class follows the kind of match, and each class has its own rt_Finish
        // field for the panel.
        if (mission)
            p.controller->AddComponent<GameControllerNormalMode>();
        else
            p.controller->AddComponent<GameController>();
        p.controller->AddComponent<GameManager>();
        return p;
    }
    // Every call overwrites the same file, so the cache is cleared to have the new text read
    // instead of a list loaded earlier under that name.
    MatchSceneSetup::MatchUI Add(const MatchSceneSetup::Prepared& p, const std::string& list) {
        Write(own_ / "lists/List.json", list);
        engine::Resources::ClearCache();
        return MatchSceneSetup::AddMatchUI(p, "lists/List");
    }

    engine::World world;
    std::filesystem::path own_;
};

// Entries without "for" belong to both kinds of match. No file is ever written for ui/NotYet, so
// it must end up in `missing` without stopping the entries after it.
const char* kList = R"({"templates": [
  {"template": "ui/Hud"}, {"template": "ui/NotYet"}, {"template": "ui/Chooser"},
  {"template": "ui/Finish", "for": "deathmatch"}, {"template": "ui/FinishNormal", "for": "mission"}]})";

TEST_F(MatchUI, EachKindOfMatchGetsItsOwnPartsWiredAndMissingOnesAreLeftOut) {
    // Both rounds build into the same world, so the second finds the first one's objects still
    // there. The checks therefore go through `p` and `ui`, not through a search of the scene.
    for (bool mission : {false, true}) {
        const MatchSceneSetup::Prepared p = Prepare(mission);
        const MatchSceneSetup::MatchUI ui = Add(p, kList);
        std::vector<std::string> names;
        for (engine::GameObject* g : ui.roots) names.push_back(g->name);
        const char* finish = mission ? "FinishNormal" : "Finish";
        EXPECT_EQ(names, (std::vector<std::string>{"Hud", "Chooser", finish})) << mission;
        EXPECT_EQ(ui.missing, std::vector<std::string>{"ui/NotYet"});
        ASSERT_NE(ui.finishPanel, nullptr);
        // The panel handed back is the object that carries the component, not the template's root.
        EXPECT_EQ(ui.finishPanel->name, "Inner");
        EXPECT_EQ(ui.finishPanel->transform().GetParent()->gameObject().name, finish);
        engine::GameObject* wired =
            mission ? p.controller->GetComponent<GameControllerNormalMode>()->rt_Finish.Get()
                    : p.controller->GetComponent<GameController>()->rt_Finish.Get();
        EXPECT_EQ(wired, ui.finishPanel);
        GameManager* manager = p.controller->GetComponent<GameManager>();
        // Two nulls would pass this comparison too, which is why the chooser is then checked for
        // null.
        EXPECT_EQ(manager->weaponChooseInGame.Get(), ui.weaponChooser);
        ASSERT_NE(ui.weaponChooser, nullptr);
        EXPECT_FALSE(ui.weaponChooser->activeSelf()) << "the chooser starts hidden";
    }
}

// With neither panel in the list, nothing is wired and nothing is thrown: the fields stay null.
TEST_F(MatchUI, AListWithoutThePanelsLeavesTheControllerAsItWas) {
    const MatchSceneSetup::Prepared p = Prepare(false);
    const MatchSceneSetup::MatchUI ui = Add(p, R"({"templates": [{"template": "ui/Hud"}]})");
    EXPECT_EQ(ui.finishPanel, nullptr);
    EXPECT_EQ(p.controller->GetComponent<GameController>()->rt_Finish.Get(), nullptr);
    EXPECT_EQ(p.controller->GetComponent<GameManager>()->weaponChooseInGame.Get(), nullptr);
}

TEST_F(MatchUI, ABrokenListOrTemplateIsRefusedNamingTheFile) {
    struct Case {
        // `says` is the part of the message that explains the fault, `file` the name that must
        // also appear in it so that the culprit can be found.
        const char* list;
        const char* says;
        const char* file;
    };
    const std::vector<Case> cases = {
        {R"([])", "List.json: expected an object", "List.json"},
        {R"({"templates": {}})", "List.json: field 'templates': expected a list", "List.json"},
        {R"({"template": []})", "List.json: field 'templates': missing", "List.json"},
        {R"({"templates": [], "extra": 1})", "List.json: field 'extra': unknown field", "List.json"},
        {R"({"templates": [{"path": "ui/Hud"}]})", "templates[0]: field 'template': missing", "List.json"},
        {R"({"templates": [{"template": "ui/Hud", "when": 1}]})",
         "templates[0] \"ui/Hud\": field 'when': unknown field", "List.json"},
        {R"({"templates": [{"template": "ui/Hud", "for": "team"}]})",
         "templates[0] \"ui/Hud\": field 'for': 'team' is not one of deathmatch, mission", "List.json"},
        {R"({"templates": [{"template": "ui/Broken"}]})", "NoSuchThing", "ui/Broken"},
    };
    for (const Case& c : cases) {
        const MatchSceneSetup::Prepared p = Prepare(false);
        // Counted after Prepare, which adds two roots of its own in each round.
        const size_t before = world.ActiveScene().Roots().size();
        try {
            Add(p, c.list);
            ADD_FAILURE() << c.list << " was accepted";
        } catch (const engine::ContentError& e) {
            // Only a ContentError is caught: an exception of another type leaves the loop and
            // fails the test.
            const std::string what = e.what();
            EXPECT_NE(what.find(c.says), std::string::npos) << c.list << ": " << what;
            EXPECT_NE(what.find(c.file), std::string::npos) << what;
        }
        // A broken list builds nothing at all.
        if (std::string(c.file) == "List.json") {
            // The ui/Broken case is not held to this, since there the list is sound and the fault
            // lies in a template.
            EXPECT_EQ(world.ActiveScene().Roots().size(), before) << c.list;
        }
    }
}

}  // namespace
