#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

// One head picture of the head chooser: the picture, its choose marker and the button.
class HeadIconItem : public engine::Component {
public:
    int _imageIndex = 0;  // the head index it stands for, from 1

    // Finds "Image_Head", "Image_Choose" and "Button_Choose".
    void Awake() override;
    // `onChoose` runs with the index when the icon is pressed.
    void Init(int index, const std::string& sprite, bool chosen, std::function<void(int)> onChoose);
    void SetChosen(bool chosen);
    bool IsChosen() const;

private:
    engine::Image* _headImg = nullptr;
    engine::Image* _chooseImg = nullptr;
    engine::Button* _chooseBtn = nullptr;
    std::function<void(int)> onChoose_;
};
