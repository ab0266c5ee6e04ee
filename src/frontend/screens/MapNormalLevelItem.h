#pragma once

#include "engine/core/Component.h"

namespace engine {
class Animator;
class GameObject;
class Text;
}  // namespace engine

// One level of the mission panel's level list. Init(m) sets it up for mission map m: its text
// reads m + 1, "-", `_id` + 1; `level` is the map's progress capped at 19 (and at least 0); the lock effect
// shows when `level` < `_id`; the item whose `_id` equals `level` chooses itself, so the highest open level
// is chosen. Pressing an open item (`level` ≥ `_id`) chooses it in the panel; pressing a closed one does
// nothing. The press handler is attached on the first Init only.
//
// The panel may set an item up before the item itself was woken (a parent wakes before its
// children), so Init finds the children itself when they are not found yet.
//
// Content: `_id` (0..19); the children "Text", "effectNowChoice" (the choice effect; an
// Animator on it with the state "Show" is played from its start each time it shows) and
// "effectLock"; a Button on its own object. Missing ones are broken content.
class MapNormalLevelItem : public engine::Component {
public:
    static constexpr const char* kTextName = "Text";
    static constexpr const char* kChooseEffectName = "effectNowChoice";
    static constexpr const char* kLockEffectName = "effectLock";
    static constexpr const char* kShowState = "Show";

    int _id = 0;
    engine::Text* _levelText = nullptr;
    engine::GameObject* _chooseEffect = nullptr;
    engine::GameObject* _lockEffect = nullptr;
    int level = 0;
    bool isFirst = true;

    // Field: _id.
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;

    void Init(int mapIndex);
    void OnClickLevelItem();
    // Shows the choice effect, with its show animation, exactly when `chosen`.
    void SetChoose(bool chosen);

    bool IsOpen() const { return level >= _id; }

private:
    void FindChildren();

    bool found_ = false;
};
