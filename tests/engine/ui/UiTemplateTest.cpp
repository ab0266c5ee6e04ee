/*
 * Loads a settings window from a JSON template through PrefabLoader and checks it on three levels:
 * the fields read into the widgets, the window's behaviour under taps and layout, and the errors
 * for damaged templates. The fixture instantiates the window into the scene's world before a test
 * body runs, and the tests then reach its objects by path. The error test does without the
 * fixture: for each case it alters one field of a freshly parsed template and expects a
 * ContentError that names the file and the fault.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/core/ContentError.h"
#include "engine/core/PrefabLoader.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiDrawListBuilder.h"

using namespace engine;

namespace {

// SKIRMISH_TEST_DATA must be a string literal macro, since the path is joined by literal
// concatenation at compile time. The path is also handed to the loader, and the error test looks
// for its file name in the messages.
const char* kFile = SKIRMISH_TEST_DATA "/ui/Setting.json";

// Parses the file anew on each call, so a caller may alter the returned JSON without touching what
// another test or case gets.
nlohmann::json LoadTemplate() {
    std::ifstream in(kFile);
    std::stringstream ss;
    ss << in.rdbuf();
    return Resources::ParseJson(ss.str(), kFile);
}

class WindowTemplate : public uitest::UiScene {
protected:
    GameObject* window = nullptr;

    // The path is relative to the window root, with object names parted by slashes. A path that
    // leads nowhere gives null.
    GameObject* Child(const std::string& path) {
        Transform* t = window->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    // Reports a missing object with its path and returns null. The check is an EXPECT because
    // gtest's fatal assertions return without a value and so cannot stand in a function that
    // returns one.
    template <class T>
    T* Get(const std::string& path) {
        GameObject* g = Child(path);
        EXPECT_NE(g, nullptr) << path;
        return g ? g->GetComponent<T>() : nullptr;
    }
    // The base constructor has already set the 1280 x 720 screen, and the canvas scale tested
    // below depends on that size.
    void SetUp() override {
        window =
            PrefabLoader::Instantiate(LoadTemplate(), kFile, world.ActiveScene(), nullptr, nullptr, nullptr);
    }
};

TEST_F(WindowTemplate, EveryWidgetReadsItsFields) {
    auto* canvas = window->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, 2);
    auto* scaler = window->GetComponent<CanvasScaler>();
    EXPECT_EQ(scaler->uiScaleMode, CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 1);
    // Matching is entirely by height, so the width plays no part: 720 screen pixels over 1080
    // reference units give 2/3.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 720.f / 1080.f);

    auto* panelImage = Get<Image>("Panel");
    EXPECT_EQ(panelImage->sprite, "ui/panel_bg");
    EXPECT_NEAR(panelImage->color.a, 224.f / 255.f, 1e-6f);

    auto* title = Get<Text>("Panel/Text_Title");
    EXPECT_EQ(title->text, "Settings");
    EXPECT_EQ(title->fontSize, 48);
    EXPECT_EQ(title->alignment, UiTextAlign::MiddleCenter);
    EXPECT_TRUE(title->bold);
    EXPECT_FALSE(title->raycastTarget);

    auto* close = Get<Button>("Panel/Button_Close");
    EXPECT_EQ(close->pressedColor, (Color{0.6f, 0.6f, 0.6f, 1}));
    EXPECT_EQ(close->targetGraphic.Get(), Get<Image>("Panel/Button_Close"));

    auto* music = Get<Toggle>("Panel/Toggle_Music");
    EXPECT_FALSE(music->isOn());
    EXPECT_EQ(music->graphic.Get(), Get<Image>("Panel/Toggle_Music/Checkmark"));
    // The toggle is off, so its checkmark is hidden through the renderer alpha, already at load
    // and without a stepped frame.
    EXPECT_EQ(Get<Image>("Panel/Toggle_Music/Checkmark")->rendererAlpha(), 0);

    auto* red = Get<Toggle>("Panel/BloodGroup/Toggle_Red");
    EXPECT_EQ(red->group(), Get<ToggleGroup>("Panel/BloodGroup"));
    EXPECT_TRUE(red->isOn());

    auto* slider = Get<Slider>("Panel/SensivitySlider/Slider");
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_EQ(slider->fillRect.Get(), Get<RectTransform>("Panel/SensivitySlider/Slider/Fill Area/Fill"));
    // The fill's right anchor follows the slider's value as soon as the template is loaded.
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.5f);

    auto* field = Get<InputField>("Panel/InputField_SelfNameInputField");
    EXPECT_EQ(field->characterLimit(), 12);
    EXPECT_EQ(field->emptyHint.Get(), Get<Text>("Panel/InputField_SelfNameInputField/EmptyHint"));
    EXPECT_TRUE(Get<Mask>("Panel/InputField_SelfNameInputField")->showMaskGraphic);

    auto* grid = Get<GridLayoutGroup>("Panel/ScrollView/GridLayOutGroup");
    EXPECT_EQ(grid->constraint, GridLayoutGroup::Constraint::FixedColumnCount);
    EXPECT_EQ(grid->childAlignment, UiTextAlign::UpperCenter);
    EXPECT_EQ(grid->padding, Vector4(10, 10, 10, 10));
    EXPECT_EQ(Get<ContentSizeFitter>("Panel/ScrollView/GridLayOutGroup")->verticalFit,
              ContentSizeFitter::FitMode::PreferredSize);
    auto* scroll = Get<ScrollRect>("Panel/ScrollView");
    EXPECT_FLOAT_EQ(scroll->scrollSensitivity, 40);
    EXPECT_EQ(scroll->content.Get(), Get<RectTransform>("Panel/ScrollView/GridLayOutGroup"));
    EXPECT_NE(Get<RectMask2D>("Panel/ScrollView"), nullptr);
}

TEST_F(WindowTemplate, WidgetsWiredByNameWorkOnScreen) {
    int closes = 0;
    Get<Button>("Panel/Button_Close")->onClick.AddListener([&] { ++closes; });
    // 100 units in the panel's upper-right corner, on a 2/3 scale canvas.
    UiRect r = Get<RectTransform>("Panel/Button_Close")->GetScreenRect();
    // 100 units become 66.67 px, and the top edge lies at 720 - 613.33 = 106.67 px from the top of
    // the screen.
    uitest::ExpectRect(r, 960, 720 - 920 * 2.f / 3.f, 200.f / 3.f, 200.f / 3.f, 1e-2f);
    Tap(0, {r.x + r.width / 2, r.y + r.height / 2});
    EXPECT_EQ(closes, 1);

    auto* green = Get<Toggle>("Panel/BloodGroup/Toggle_Green");
    UiRect g = Get<RectTransform>("Panel/BloodGroup/Toggle_Green")->GetScreenRect();
    // A point five pixels inside the corner is enough to hit the toggle. Red starts on in the
    // template, so turning Green on must make the group turn Red off.
    Tap(0, {g.x + 5, g.y + 5});
    EXPECT_TRUE(green->isOn());
    EXPECT_FALSE(Get<Toggle>("Panel/BloodGroup/Toggle_Red")->isOn());

    // Two rows of the grid: 2 x 120 + 20 spacing + 20 padding.
    Canvas::ForceUpdateCanvases();
    // rect() is in canvas units; on screen the same height is 280 x 2/3 = 186.67 px.
    EXPECT_FLOAT_EQ(Get<RectTransform>("Panel/ScrollView/GridLayOutGroup")->rect().height, 280);

    UiDrawList list = UiDrawListBuilder::Build();
    // Fatal, because calling front() on an empty vector is undefined.
    ASSERT_FALSE(list.commands.empty());
    EXPECT_EQ(list.commands.front().sprite, "ui/panel_bg");
    bool hintShown = false;
    // Nothing has been typed into the name field, so its hint must be among the drawn texts.
    for (auto& c : list.commands) hintShown |= c.text == "Enter a name";
    EXPECT_TRUE(hintShown);
}

// One edit to a valid template and the text its error must contain. The pointer goes by array
// index, so reordering children or components in the JSON file makes a case hit another entry.
struct BrokenCase {
    const char* name;
    const char* pointer;  // JSON pointer to a component entry
    const char* key;
    nlohmann::json value;
    const char* message;
};

TEST(WindowTemplateErrors, BrokenFieldsAreRefusedWithFileObjectAndField) {
    // Messages are matched as substrings, so a case may give just the telling part. A braced list
    // of numbers such as {1, 0, 0} becomes a JSON array.
    const std::vector<BrokenCase> cases = {
        {"misspelt field",
         "/children/0/components/1",
         "colour",
         {1, 0, 0},
         "object 'Panel': component Image: field 'colour': unknown field"},
        {"unknown alignment", "/children/0/children/0/components/1", "alignment", "Centre",
         "field 'alignment': expected one of UpperLeft"},
        {"font size zero", "/children/0/children/0/components/1", "fontSize", 0,
         "field 'fontSize': 0 is outside 1..1000"},
        {"alpha out of range", "/children/0/components/2", "alpha", 1.5,
         "field 'alpha': 1.5 is outside 0..1"},
        {"colour text", "/children/0/components/1", "color", "red", "field 'color'"},
        {"slider range upside down", "/children/0/children/4/children/0/components/2", "maxValue", -1,
         "field 'maxValue': must not be below minValue"},
        {"negative character limit", "/children/0/children/5/components/3", "characterLimit", -1,
         "field 'characterLimit'"},
        {"reference to nothing", "/children/0/children/2/components/2", "graphic", "Panel/Nope",
         "no object at path 'Panel/Nope'"},
        {"reference to the wrong component", "/children/0/children/6/components/3", "content",
         "Panel/Toggle_Music/Checkmark", "lacks the referenced component"},
        {"grid without columns", "/children/0/children/6/children/0/components/1", "constraintCount", 0,
         "field 'constraintCount'"},
        {"scaler reference size",
         "/components/2",
         "referenceResolution",
         {0, 1080},
         "both sides must be positive"},
    };
    for (const BrokenCase& c : cases) {
        // A new world per case keeps objects from one failed load out of the next.
        World world;
        nlohmann::json t = LoadTemplate();
        // at() throws for a path that does not exist, so a stale pointer fails the test instead of
        // quietly adding an entry.
        nlohmann::json& entry = t.at(nlohmann::json::json_pointer(c.pointer));
        ASSERT_TRUE(entry.is_object()) << c.name;
        // Replaces the field, or adds it where the entry lacks it, as with the misspelt 'colour'.
        entry[c.key] = c.value;
        try {
            PrefabLoader::Instantiate(t, kFile, world.ActiveScene(), nullptr, nullptr, nullptr);
            // Reached only when the loader did not throw. An exception of another type is not
            // caught below and fails the test too.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("Setting.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << c.name << ": " << what;
        }
    }
}

}  // namespace
