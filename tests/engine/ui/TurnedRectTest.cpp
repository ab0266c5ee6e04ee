#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/UiDrawListBuilder.h"

using namespace uitest;

namespace {

struct TurnCase {
    const char* what;
    Vector3 euler;
    float width, height;  // screen size of a 200 x 100 rect
    bool drawnAndHit;
};

class TurnedRect : public UiScene {};

// A rect turned out of the screen's plane is seen straight on: about y it narrows, about x it
// gets lower, edge-on it is neither drawn nor hit; a turn about z still spins it.
TEST_F(TurnedRect, IsSeenForeshortened) {
    const std::vector<TurnCase> cases = {
        {"flat", {0, 0, 0}, 200, 100, true},
        {"turned 60 degrees about y", {0, 60, 0}, 100, 100, true},
        {"turned 60 degrees about x", {60, 0, 0}, 200, 50, true},
        {"edge-on about y", {0, 90, 0}, 0, 100, false},
        {"a quarter turn about z", {0, 0, 90}, 100, 200, true},
    };
    GameObject* canvas = MakeCanvas("Canvas");
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* card = MakeRect("Card", canvas, {640, 360}, {200, 100}, {0, 0}, {0.5f, 0.5f});
        card->AddComponent<Image>();
        card->transform().SetLocalRotation(math::Euler(c.euler.x, c.euler.y, c.euler.z));
        const UiRect r = card->GetComponent<RectTransform>()->GetScreenRect();
        EXPECT_NEAR(r.width, c.width, 0.5f);
        EXPECT_NEAR(r.height, c.height, 0.5f);
        EXPECT_EQ(UiDrawListBuilder::Build().commands.size(), c.drawnAndHit ? 1u : 0u);
        EXPECT_EQ(events->Raycast({640, 360}) == card, c.drawnAndHit);
        Destroy(card);
        world.Step(0.016f);
    }
}

}  // namespace
