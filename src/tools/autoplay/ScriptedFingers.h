#pragma once

#include <memory>

#include "tools/autoplay/TouchBackEnd.h"

namespace engine {
class ScriptedInput;
class TouchKit;
}  // namespace engine

// Fingers of a touch screen, each its own pointer (the finger's number), queued on the kit's
// scripted source so the UI event system takes them at the next frame start. Needs no window.
class ScriptedFingers : public TouchBackEnd {
public:
    explicit ScriptedFingers(engine::TouchKit& kit);
    ~ScriptedFingers() override;

    void Down(int finger, const engine::Vector2& at, bool tap) override;
    void Move(int finger, const engine::Vector2& at) override;
    void Up(int finger, const engine::Vector2& at) override;
    bool Landed(int finger) const override;
    bool Delivered(int) const override { return true; }
    void AfterFrame(long long) override {}

private:
    std::unique_ptr<engine::ScriptedInput> script_;
};
