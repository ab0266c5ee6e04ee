#pragma once

#include <vector>

#include "engine/app/InputEvent.h"
#include "tools/autoplay/PointerShare.h"
#include "tools/autoplay/TouchBackEnd.h"

namespace engine {
class TouchKit;
class Window;
}  // namespace engine

// The mouse acting as one finger on the on-screen controls: real mouse events posted to the
// window (left button and motion), so they arrive where a person's mouse arrives. The fingers
// share the one pointer by rank (PointerShare): taps over held buttons such as Fire, over the
// look drag, over the movement stick; a resting look drag lends the pointer to the stick.
// Mouse look stays off (the kit's pointer capture would turn the mouse into the look control);
// while the window still holds the pointer captured nothing is posted, so no press is taken for
// a shot.
class MouseFinger : public TouchBackEnd {
public:
    static constexpr int kTapRank = 3;
    static constexpr int kHoldRank = 2;
    static constexpr int kLookRank = 1;
    static constexpr int kStickRank = 0;

    MouseFinger(engine::TouchKit& kit, engine::Window& window);
    ~MouseFinger() override;

    void Down(int finger, const engine::Vector2& at, bool tap) override;
    void Move(int finger, const engine::Vector2& at) override;
    void Up(int finger, const engine::Vector2& at) override;
    bool Landed(int finger) const override;
    bool Delivered(int finger) const override;
    void AfterFrame(long long frame) override;

private:
    void KeepMouseLookOff();
    void Flush();
    void Post(engine::InputEvent::Type type, int button, const engine::Vector2& at);

    engine::TouchKit& kit_;
    engine::Window& window_;
    PointerShare share_;
    std::vector<PointerShare::Op> pending_;
    engine::Vector2 cursor_{0, 0};
    int pressedFinger_ = -1;
    long long pressedFrame_ = -1;
};
