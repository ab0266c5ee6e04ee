/*
 * Builds a time line by passing steps, pauses and callbacks to a shared core, which Create
 * registers with the tween system. The methods return the sequence, so calls can be chained, and
 * append-like calls place their step at the core's current duration, so their order matters.
 */
#include "engine/tween/Sequence.h"

#include <memory>

#include "engine/core/Log.h"

namespace engine {

Sequence Sequence::Create() {
    Sequence s;
    s.core_ = Tween::Register(std::make_shared<detail::SequenceCore>());
    return s;
}

// Null for a default-constructed or killed sequence, which turns the building calls into no-ops.
detail::SequenceCore* Sequence::Core() const {
    return core_ && !core_->killed ? static_cast<detail::SequenceCore*>(core_.get()) : nullptr;
}

Sequence& Sequence::Append(const TweenBase& step) {
    if (auto* c = Core()) c->Insert(c->duration, step.core_);
    return *this;
}

Sequence& Sequence::Join(const TweenBase& step) {
    if (auto* c = Core()) c->Insert(c->LastStepStart(), step.core_);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const TweenBase& step) {
    if (auto* c = Core()) c->Insert(atSeconds, step.core_);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* c = Core()) {
        // Zero and negative pauses are ignored. With 2 seconds so far, a pause of 0.5 extends the
        // sequence to 2.5.
        if (c->Locked())
            Log::Warn("tween: a sequence cannot take more steps once it has begun");
        else if (seconds > 0)
            c->Extend(static_cast<double>(c->duration) + seconds);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* c = Core()) c->Shift(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (auto* c = Core()) c->InsertCallback(c->duration, std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    if (auto* c = Core()) c->InsertCallback(atSeconds, std::move(fn));
    return *this;
}

}  // namespace engine
