#pragma once

// The touch controls' crouch state, as the match controllers reset it when the player comes
// back. Implemented by the on-screen controls of a match scene; absent controls are skipped.
class MatchCrouchControl {
public:
    virtual ~MatchCrouchControl() = default;
    // The walker is no longer crouched.
    virtual void ResetCrouch() = 0;
};
