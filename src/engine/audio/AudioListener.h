#pragma once

#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

// The ears of the scene: its object's position and orientation decide how loud and from which
// side 3D sources are heard. While several are enabled the most recently enabled one hears.
class AudioListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    // Master volume of all sound (0..), on the current audio system; 1 when there is none.
    static float volume();
    static void SetVolume(float value);

private:
    friend class AudioSystem;
    AudioSystem* system_ = nullptr;
};

}  // namespace engine
