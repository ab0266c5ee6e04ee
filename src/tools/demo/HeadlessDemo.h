#pragma once

namespace engine {
class GameObject;
}

// Frames a demo run lasts when no --frames was given.
inline constexpr int kHeadlessDemoFrames = 300;

// The stand-in scene the program plays until the game's start-up scene exists: a turntable with
// two props and a logger of the frame count, built from assets/demo/HeadlessDemo.json.
engine::GameObject* BuildHeadlessDemo();
