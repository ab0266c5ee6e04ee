#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

// One mission map of the mission panel's title list. When created it shows how much of the map
// is done: with p the map's stored progress, "100%" once p / 20 × 100 reaches 100, otherwise
// that percentage without decimals and "%", and a completion bar p × 259 / 20 wide (its height
// left alone). Pressing it stores its map under "ChooseNormalMapName" and selects it in the
// panel when it is not the selected one.
//
// Content: `mapName` ("NormalMap0" .. "NormalMap6"), `index` (0..6); the children
// "Image_Selected" (selected marker), "Text_Complete" and "Slider_Complete" (the bar's fill,
// growing from its left edge); a Button on its own object. Missing ones are broken content.
class MapNormalTitleBtn : public engine::Component {
public:
    static constexpr const char* kSelectedName = "Image_Selected";
    static constexpr const char* kCompleteTextName = "Text_Complete";
    static constexpr const char* kCompleteSliderName = "Slider_Complete";
    static constexpr float kFullBarWidth = 259;

    std::string mapName;
    int index = 0;
    engine::GameObject* _selectObj = nullptr;
    engine::Text* _completeText = nullptr;
    engine::RectTransform* _completeSlider = nullptr;

    // Fields: mapName, index.
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;

    void OnClickTitleBtn();
    void SetSelected(bool selected);

    // The completion text for a progress of `levelsDone` of `levelCount` levels.
    static std::string CompleteText(int levelsDone, int levelCount);

private:
    void FindChildren();
};
