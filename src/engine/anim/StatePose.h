#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Animator;
class CanvasGroup;

// Poses its object from the Animator on the same object, as an animation clip would: for each
// state it names, curves over the state's normalized time (0..1) give the object's scale (x and
// y; z is left alone) and the alpha of the CanvasGroup on the object. A state played backwards
// walks its curves backwards. States it does not name leave the pose as it is.
//
// Content: { "type": "StatePose", "states": { "Idle": { "scale": [[0, 0.9], [1, 1]],
//                                                       "alpha": [[0, 0], [0.5, 1]] } } }
// A curve is a list of [time, value] keys with times rising within 0..1, linear in between and
// flat before the first and after the last key. An "alpha" curve needs a CanvasGroup on the
// object; the Animator is needed in any case (both checked when the object is created).
class StatePose : public Component {
public:
    struct Curve {
        std::vector<Vector2> keys;
        bool empty() const { return keys.empty(); }
        float Evaluate(float t) const;
    };
    struct Pose {
        Curve scale;
        Curve alpha;
    };

    std::map<std::string, Pose, std::less<>> states;

    // Fields: states (see above).
    void Configure(ConfigReader& reader) override;
    void Awake() override;
    // After the Animator advanced in Update.
    void LateUpdate() override;

    // Sets the pose of the animator's current state and time now.
    void Apply();

private:
    Ref<Animator> animator_;
    Ref<CanvasGroup> group_;
};

}  // namespace engine
