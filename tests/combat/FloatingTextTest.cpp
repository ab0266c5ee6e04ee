/*
 * Checks that a floating text in the world gets a label on the screen at the right place, size and
 * colour, and that the label hides or goes away when it should. The fixture sets up one camera and
 * one text, and the tests move or switch them and run a frame, after which the label must have
 * caught up. The label sits under a shared canvas and not under the text's own object, so the
 * component has to pass on every change itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "combat/FloatingText.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// A main camera at the origin looking along +z (60 degrees of view on a 1280x720 screen) and one
// floating text.
class FloatingTextWorld : public ::testing::Test {
protected:
    FloatingTextWorld() {
        // Camera and canvas must agree on the screen size, or the projected point and the label's
        // position could not be compared pixel for pixel.
        Camera::SetScreenSize(1280, 720);
        Canvas::SetScreenSize({1280, 720});
        GameObject* cam = world.ActiveScene().CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<Camera>();
        number = world.ActiveScene().CreateGameObject("Number");
        number->transform().SetPosition({1, 0.5f, 6});
        text = number->AddComponent<FloatingText>();
        text->text = "27";
        text->color = {1, 80.f / 255, 0, 0.5f};
        // One frame gives the component time to make and place its label; the helpers below use
        // label() without a null check.
        Frame();
    }
    void Frame() { world.Step(1.f / 60); }
    GameObject* Label() const { return &text->label()->gameObject(); }
    Vector2 LabelAt() const { return Label()->GetComponent<RectTransform>()->anchoredPosition; }
    int FontSize() const { return text->label()->fontSize; }

    World world;
    Camera* camera = nullptr;
    GameObject* number = nullptr;
    FloatingText* text = nullptr;
};

}  // namespace

TEST_F(FloatingTextWorld, ShowsItsTextWhereTheObjectIsOnScreen) {
    ASSERT_NE(text->label(), nullptr);
    EXPECT_TRUE(Label()->activeInHierarchy());
    EXPECT_EQ(text->label()->text, "27");
    EXPECT_EQ(text->label()->color, text->color);
    const Vector3 screen = camera->WorldToScreenPoint(number->transform().GetPosition());
    // The canvas position is in screen pixels. At 6 m a metre covers 720 / (2 * 6 * tan 30), about
    // 103.9 px, so the object 1 m to the right is at about 640 + 103.9 = 743.9.
    EXPECT_NEAR(LabelAt().x, screen.x, 0.01f);
    EXPECT_NEAR(LabelAt().y, screen.y, 0.01f);
    EXPECT_GT(LabelAt().x, 640) << "right of centre, as the object is";
    Canvas* canvas = Label()->transform().GetParent()->gameObject().GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->isRootCanvas());

    number->transform().SetPosition({-2, 1, 8});
    text->color.a = 0.1f;
    Frame();
    const Vector3 moved = camera->WorldToScreenPoint(number->transform().GetPosition());
    EXPECT_NEAR(LabelAt().x, moved.x, 0.01f);
    EXPECT_NEAR(LabelAt().y, moved.y, 0.01f);
    EXPECT_FLOAT_EQ(text->label()->color.a, 0.1f) << "fades follow the component's colour";
}

// A 0.3 m text 6 m away on a 720 px high view of 60 degrees is 720 * 0.3 / (2 * 6 * tan 30) px.
TEST_F(FloatingTextWorld, ItsSizeIsThatOfATextStandingAtItsDistance) {
    const float expected = 720.f * 0.3f / (2 * 6 * std::tan(30.f * math::kDeg2Rad));
    // This gives about 31.2. The font size is a whole number, so a difference of up to 1 is
    // allowed for rounding.
    EXPECT_NEAR(FontSize(), expected, 1);
    number->transform().SetPosition({0, 0, 12});
    Frame();
    EXPECT_NEAR(FontSize(), expected / 2, 1) << "twice as far, half the size";
    // Doubling the scale makes up for the doubled distance: about 15.6 * 2 = 31.2 again.
    number->transform().SetLocalScale({2, 2, 1});
    Frame();
    EXPECT_NEAR(FontSize(), expected, 1) << "the weapon scales far numbers up to stay readable";
}

TEST_F(FloatingTextWorld, HidesBehindTheCameraAndWhileSwitchedOff) {
    // A point behind the camera can still project to a position on the screen, so the label has to
    // be hidden explicitly.
    number->transform().SetPosition({0, 0, -3});
    Frame();
    EXPECT_FALSE(Label()->activeSelf());
    number->transform().SetPosition({0, 0, 3});
    Frame();
    EXPECT_TRUE(Label()->activeSelf());
    // No frame runs between the switch and the check, so the label must follow at once. Being
    // outside the object's hierarchy, it does not become inactive along with it.
    number->SetActive(false);
    EXPECT_FALSE(Label()->activeSelf());
    number->SetActive(true);
    EXPECT_TRUE(Label()->activeSelf());
}

TEST_F(FloatingTextWorld, ManyNumbersShareOneCanvasAndTakeTheirLabelsAlong) {
    GameObject* second = world.ActiveScene().CreateGameObject("Second");
    second->transform().SetPosition({0, 0, 4});
    auto* other = second->AddComponent<FloatingText>();
    Frame();
    EXPECT_EQ(other->label()->gameObject().transform().GetParent(), Label()->transform().GetParent());
    // The reference shows whether the label is gone without touching freed memory. The frame after
    // Destroy lets the removal take effect before it is read.
    Ref<GameObject> label = &other->label()->gameObject();
    Destroy(second);
    Frame();
    EXPECT_FALSE(label);
}

TEST_F(FloatingTextWorld, NothingShowsWithoutAMainCamera) {
    // The camera ends up enabled and in the same place, so it is the missing tag that leaves the
    // text without a view to project into.
    camera->gameObject().tag = "Untagged";
    camera->SetEnabled(false);
    camera->SetEnabled(true);
    Frame();
    EXPECT_FALSE(Label()->activeSelf());
}
