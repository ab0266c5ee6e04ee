/*
 * Checks that a FloatingText keeps a UI label over its object on screen, sizes it by distance and
 * hides it when it should not be seen. The fixture puts a renderer, a main camera and one number
 * into a world and runs a frame; a test then moves or changes something, runs another frame and
 * reads the label back. Switching the number's object on or off is the exception, as that reaches
 * the label without a frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "combat/FloatingText.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// A drawn world (a renderer, headless here so it draws nothing itself) with a main camera at the
// origin looking along +z (60 degrees of view on a 1280x720 screen) and one floating text.
class FloatingTextWorld : public ::testing::Test {
protected:
    FloatingTextWorld() {
        // Labels show only in a world that something draws; without a renderer they exist but stay
        // inactive.
        world.AddSystem(std::make_unique<Renderer>());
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
        // Runs once so that the label is in place: Label, LabelAt and FontSize dereference label()
        // directly and need it to exist.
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
    // At 60 degrees over 720 px, one unit at distance 1 covers 360 / tan 30 = 623.5 px, so x comes
    // to 640 + 623.5 / 6, about 743.9.
    const Vector3 screen = camera->WorldToScreenPoint(number->transform().GetPosition());
    EXPECT_NEAR(LabelAt().x, screen.x, 0.01f);
    EXPECT_NEAR(LabelAt().y, screen.y, 0.01f);
    EXPECT_GT(LabelAt().x, 640) << "right of centre, as the object is";
    Canvas* canvas = Label()->transform().GetParent()->gameObject().GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->isRootCanvas());

    // Left of the centre this time, at x about 484.1, to show that the label is placed anew as the
    // object moves.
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
    // The limits are opened wide so that the plain formula shows. In the default range, 31.2 would
    // be cut to 30 and 15.6 raised to 16.
    text->minSize = 1;
    text->maxSize = 200;
    Frame();
    const float expected = 720.f * 0.3f / (2 * 6 * std::tan(30.f * math::kDeg2Rad));
    // Font sizes are whole numbers, hence the tolerance of 1 around 31.2.
    EXPECT_NEAR(FontSize(), expected, 1);
    number->transform().SetPosition({0, 0, 12});
    Frame();
    EXPECT_NEAR(FontSize(), expected / 2, 1) << "twice as far, half the size";
    number->transform().SetLocalScale({2, 2, 1});
    Frame();
    EXPECT_NEAR(FontSize(), expected, 1) << "the weapon scales far numbers up to stay readable";
}

// Point-blank numbers must not cover the HUD, far ones must stay readable.
TEST_F(FloatingTextWorld, ItsSizeStaysWithinItsReadableRange) {
    struct Case {
        float z;
        int size;
    };
    // The formula gives about 187 px at 1 m and 3.1 px at 60 m, so in all four cases the default
    // limits, 30 and 16, decide the size.
    const Case cases[] = {{0.4f, 30}, {1.f, 30}, {60.f, 16}, {200.f, 16}};
    for (const Case& c : cases) {
        number->transform().SetPosition({0, 0, c.z});
        Frame();
        EXPECT_EQ(FontSize(), c.size) << "at " << c.z << " m";
    }
}

TEST_F(FloatingTextWorld, LabelsOverTheSamePlaceStackInsteadOfCovering) {
    GameObject* second = world.ActiveScene().CreateGameObject("Second");
    second->transform().SetPosition(number->transform().GetPosition());
    auto* other = second->AddComponent<FloatingText>();
    other->text = "31";
    Frame();
    const Vector2 a = LabelAt(),
                  b = other->label()->gameObject().GetComponent<RectTransform>()->anchoredPosition;
    EXPECT_NEAR(a.x, b.x, 0.01f);
    // Which of the two moves is left open; a gap of one font size keeps both readable.
    EXPECT_GE(std::abs(a.y - b.y), static_cast<float>(FontSize())) << "one moved above the other";
    // Now at x about 328 against 744 for the first, too far to overlap, so the label has to return
    // to its projected height.
    second->transform().SetPosition({-3, 0.5f, 6});
    Frame();
    const Vector3 screen = camera->WorldToScreenPoint(second->transform().GetPosition());
    EXPECT_NEAR(other->label()->gameObject().GetComponent<RectTransform>()->anchoredPosition.y, screen.y,
                0.01f)
        << "apart, each sits on its own object";
}

// Name tags: a wall between the camera and the bot hides his tag; other labels show regardless.
TEST_F(FloatingTextWorld, AWallHidesOnlyALabelThatAsksForIt) {
    // The sight check needs colliders to hit, and the fixture has no physics world of its own.
    world.AddSystem(std::make_unique<PhysicsWorld>());
    GameObject* wall = world.ActiveScene().CreateGameObject("Wall");
    // Halfway to the number at z 6. The line of sight crosses it near (0.5, 0.25), well inside its
    // 10 x 10 face.
    wall->transform().SetPosition({0, 0, 3});
    wall->AddComponent<BoxCollider>()->SetSize({10, 10, 0.2f});
    Frame();
    EXPECT_TRUE(Label()->activeSelf()) << "damage numbers show through";
    text->hideBehindWalls = true;
    Frame();
    EXPECT_FALSE(Label()->activeSelf());
    // With the wall gone the label must come back, so sight has to be tested again and not
    // remembered.
    wall->SetActive(false);
    Frame();
    EXPECT_TRUE(Label()->activeSelf());
}

TEST_F(FloatingTextWorld, HidesBehindTheCameraAndWhileSwitchedOff) {
    number->transform().SetPosition({0, 0, -3});
    Frame();
    EXPECT_FALSE(Label()->activeSelf());
    number->transform().SetPosition({0, 0, 3});
    Frame();
    EXPECT_TRUE(Label()->activeSelf());
    // No frame runs between these calls and their checks: the label follows its object at once.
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
    // The label hangs under the shared canvas and not under the number, so it does not go merely
    // as a child of the destroyed object. The Ref shows that it went all the same.
    Ref<GameObject> label = &other->label()->gameObject();
    Destroy(second);
    Frame();
    EXPECT_FALSE(label);
}

TEST_F(FloatingTextWorld, NothingShowsWithoutAMainCamera) {
    camera->gameObject().tag = "Untagged";
    camera->SetEnabled(false);
    // Ends up enabled again, so it is the tag, not a switched-off camera, that leaves the world
    // without a main one.
    camera->SetEnabled(true);
    Frame();
    EXPECT_FALSE(Label()->activeSelf());
}

TEST(FloatingTextUndrawn, AWorldNothingDrawsShowsNoLabel) {
    // This test does not use the fixture, and the sizes are static, so without these calls they
    // would depend on what ran before.
    Camera::SetScreenSize(1280, 720);
    Canvas::SetScreenSize({1280, 720});
    World world;
    world.AddSystem(std::make_unique<PhysicsWorld>());
    GameObject* cam = world.ActiveScene().CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    GameObject* number = world.ActiveScene().CreateGameObject("Number");
    number->transform().SetPosition({1, 0.5f, 6});
    auto* text = number->AddComponent<FloatingText>();
    text->text = "27";
    // No wall stands in this scene, so the option cannot be what hides the label.
    text->hideBehindWalls = true;
    world.Step(1.f / 60);
    ASSERT_NE(text->label(), nullptr);
    EXPECT_FALSE(text->label()->gameObject().activeSelf());
    // A renderer that joins later is noticed on the next step, with nothing else changed.
    world.AddSystem(std::make_unique<Renderer>());
    world.Step(1.f / 60);
    EXPECT_TRUE(text->label()->gameObject().activeSelf()) << "shows once something draws the world";
    EXPECT_EQ(text->label()->text, "27");
}
