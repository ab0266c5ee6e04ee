/*
 * Scales an object and fades its CanvasGroup from curves chosen by the Animator's current state.
 * Configure parses and checks the curves, Awake finds the components they need, and LateUpdate
 * samples them at the state's normalized time. Evaluate depends on the key order that Configure
 * enforces.
 */
#include "engine/anim/StatePose.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

REGISTER_COMPONENT(StatePose);

// Linear between keys and flat beyond them; no keys give 0. With keys (0, 1) and (0.5, 2), t =
// 0.25 gives 1 + 1 * 0.25 / 0.5 = 1.5.
float StatePose::Curve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().x) return keys.front().y;
    if (t >= keys.back().x) return keys.back().y;
    // Finds the first key later than t. The returns above leave t strictly between the first and
    // last key, so both `next` and the key before it exist.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Vector2& k) { return v < k.x; });
    const Vector2& b = *next;
    const Vector2& a = *(next - 1);
    const float span = b.x - a.x;
    return span <= 0 ? b.y : a.y + (b.y - a.y) * (t - a.x) / span;
}

void StatePose::Configure(ConfigReader& r) {
    // Without the key the earlier poses stay; with it the whole map is replaced, not merged.
    if (!r.Has("states")) return;
    nlohmann::json j;
    r.Field("states", j);
    if (!j.is_object()) r.Fail("states", "expected an object from state name to curves");
    states.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& state = it.key();
        if (!it->is_object()) r.Fail("states", "state '" + state + "': expected an object of curves");
        Pose pose;
        for (auto c = it->begin(); c != it->end(); ++c) {
            Curve* curve = c.key() == "scale" ? &pose.scale : c.key() == "alpha" ? &pose.alpha : nullptr;
            const std::string where = "state '" + state + "', curve '" + c.key() + "': ";
            if (!curve) r.Fail("states", where + "unknown curve (expected scale or alpha)");
            if (!c->is_array() || c->empty())
                r.Fail("states", where + "expected a list of [time, value] keys");
            for (const auto& key : *c) {
                if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_number())
                    r.Fail("states", where + "each key is [time, value]");
                const Vector2 k(key[0].get<float>(), key[1].get<float>());
                if (k.x < 0 || k.x > 1) r.Fail("states", where + "key times lie within 0..1");
                // Equal times are refused too, so neighbouring keys have a span to divide by.
                if (!curve->keys.empty() && k.x <= curve->keys.back().x)
                    r.Fail("states", where + "key times must rise");
                curve->keys.push_back(k);
            }
        }
        states[state] = std::move(pose);
    }
}

void StatePose::Awake() {
    animator_ = gameObject().GetComponent<Animator>();
    if (!animator_)
        throw ContentError("StatePose on '" + gameObject().name + "' needs an Animator on the same object");
    group_ = gameObject().GetComponent<CanvasGroup>();
    // Checked up front so that a missing CanvasGroup is an error at start; scale curves need just
    // the transform.
    for (const auto& [state, pose] : states)
        if (!pose.alpha.empty() && !group_)
            throw ContentError("StatePose on '" + gameObject().name + "': state '" + state +
                               "' has an alpha curve but the object has no CanvasGroup");
}

void StatePose::LateUpdate() {
    Apply();
}

void StatePose::Apply() {
    Animator* animator = animator_.Get();
    if (!animator) return;
    auto it = states.find(animator->CurrentStateName());
    // A state without a pose changes nothing, so the last scale and alpha remain.
    if (it == states.end()) return;
    const float t = animator->NormalizedTime();
    if (!it->second.scale.empty()) {
        const float s = it->second.scale.Evaluate(t);
        const Vector3 old = transform().GetLocalScale();
        // One curve drives x and y; z keeps its value.
        transform().SetLocalScale({s, s, old.z});
    }
    // Configure limits key times but not values, so alpha is clamped here.
    if (!it->second.alpha.empty())
        if (CanvasGroup* g = group_.Get()) g->alpha = std::clamp(it->second.alpha.Evaluate(t), 0.f, 1.f);
}

}  // namespace engine
