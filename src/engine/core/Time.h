#pragma once

namespace engine {

// Game clock of the running world. Game time advances by the scaled frame delta; real time by
// the unscaled one. The fixed step is in game time, so slowing the time scale and the fixed
// step together (bullet time) keeps physics steps per game second constant.
class Time {
public:
    static float time() { return static_cast<float>(s_.time); }
    static double timeAsDouble() { return s_.time; }
    static float deltaTime() { return s_.deltaTime; }
    static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
    // The frame's unscaled delta as the game clock takes it, a long frame cut to
    // maximumDeltaTime: what game time advances by in a frame at time scale 1. A wait for the
    // game's own doings counted in it holds through slow motion and on a machine too slow for the
    // frame rate, where a frame takes more real time than the game lets pass.
    static float unscaledGameDeltaTime() {
        return s_.unscaledDeltaTime < s_.maximumDeltaTime ? s_.unscaledDeltaTime : s_.maximumDeltaTime;
    }
    static float unscaledTime() { return static_cast<float>(s_.realTime); }
    static float realtimeSinceStartup() { return static_cast<float>(s_.realTime); }
    static double realtimeAsDouble() { return s_.realTime; }
    static float timeScale() { return s_.timeScale; }
    static void SetTimeScale(float scale) { s_.timeScale = scale < 0 ? 0 : scale; }
    static float fixedDeltaTime() { return s_.fixedDeltaTime; }
    static void SetFixedDeltaTime(float dt) { s_.fixedDeltaTime = dt > 1e-4f ? dt : 1e-4f; }
    static float fixedTime() { return static_cast<float>(s_.fixedTime); }
    static long long frameCount() { return s_.frameCount; }
    // True while fixed-step hooks run; deltaTime then reads the fixed step.
    static bool inFixedStep() { return s_.inFixedStep; }
    static float maximumDeltaTime() { return s_.maximumDeltaTime; }

private:
    friend class World;
    struct State {
        double time = 0;
        double realTime = 0;
        double fixedTime = 0;
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        float frameDelta = 0;
        float timeScale = 1;
        float fixedDeltaTime = 0.02f;
        float maximumDeltaTime = 0.3333f;
        long long frameCount = 0;
        bool inFixedStep = false;
    };
    static State s_;
};

}  // namespace engine
