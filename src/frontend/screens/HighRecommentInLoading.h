#pragma once

#include <string>

#include "engine/core/Component.h"

// A button that opens the more-games page, or, without one, the store page of one set game.
class HighRecommentInLoading : public engine::Component {
public:
    std::string _highlyGamePackageId;

    // Fields: _highlyGamePackageId. Needs a Button on its own object.
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnClick();
};
