/*
 * Decides which finger holds the pointer and records the result as operations. Down, Move and Tick
 * all end up in Settle, which compares effective ranks, releases the old holder and presses the
 * new one; Up only removes the finger or marks it lifted. The operations pile up in ops_ until
 * TakeOps hands them over. Frame numbers passed in must come from one rising count, because
 * idling, waiting and lending are all differences between them.
 */
#include "tools/autoplay/PointerShare.h"

#include <algorithm>
#include <limits>

PointerShare::Finger* PointerShare::Find(int finger) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == finger; });
    return it == fingers_.end() ? nullptr : &*it;
}

bool PointerShare::IsDown(int finger) const {
    return std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == finger; });
}

std::vector<PointerShare::Op> PointerShare::TakeOps() {
    std::vector<Op> out;
    out.swap(ops_);
    return out;
}

int PointerShare::EffectiveRank(const Finger& f, long long frame) const {
    // A lending finger drops below every normal rank rather than leaving the list, so it still
    // holds the pointer if nobody else is down. Last moved in frame 100, it counts as idle from
    // frame 108.
    if (f.options.lendsWhenIdle && (frame - f.lastMoved >= kIdleFrames || frame < lentUntil_))
        return std::numeric_limits<int>::min();
    return f.rank;
}

void PointerShare::Press(Finger& f) {
    f.pressedOnce = true;
    if (f.at == f.start || f.options.resume == Resume::AtPosition) {
        f.shift = {0, 0};
        ops_.push_back({Kind::Press, f.id, f.at});
    } else if (f.options.resume == Resume::FromStart) {
        f.shift = {0, 0};
        ops_.push_back({Kind::Press, f.id, f.start});
        ops_.push_back({Kind::Move, f.id, f.at});
    } else {
        // Down at (10, 10) and now at (30, 10), the shift is (-20, 0): the press lands at (10,
        // 10), and a later move to (35, 10) is sent as (15, 10).
        f.shift = f.start - f.at;
        ops_.push_back({Kind::Press, f.id, f.start});
    }
}

void PointerShare::Settle(long long frame) {
    const Finger* best = nullptr;
    int bestRank = std::numeric_limits<int>::min();
    for (const Finger& f : fingers_) {
        // The test for no best yet matters: an idle lender's rank equals the starting bestRank and
        // would otherwise never be chosen.
        const int r = EffectiveRank(f, frame);
        // The holder keeps the pointer against equals; otherwise the earliest finger wins.
        if (!best || r > bestRank || (r == bestRank && holder_ == f.id)) {
            best = &f;
            bestRank = r;
        }
    }
    if (best && holder_ != best->id) {
        // The release goes out before the new press, as there is one button. The old finger stays
        // in the list and can win the pointer back.
        if (holder_)
            if (const Finger* old = Find(*holder_))
                ops_.push_back({Kind::Release, old->id, old->at + old->shift});
        holder_ = best->id;
        heldSince_ = frame;
        Press(*Find(best->id));
    }
    // Only the first waiting frame is stamped, so repeated calls do not restart the patience count
    // in Tick.
    for (Finger& f : fingers_)
        if (holder_ == f.id)
            f.waitingSince = -1;
        else if (f.waitingSince < 0)
            f.waitingSince = frame;
}

void PointerShare::Remove(int finger) {
    if (holder_ == finger) {
        // The release needs the finger's last position and shift, so it is recorded before the
        // finger is erased.
        if (const Finger* f = Find(finger)) ops_.push_back({Kind::Release, finger, f->at + f->shift});
        holder_.reset();
    }
    std::erase_if(fingers_, [&](const Finger& f) { return f.id == finger; });
}

void PointerShare::Down(int finger, int rank, const engine::Vector2& at, long long frame, Options options) {
    // A finger number put down twice starts afresh, with a release first if it held the pointer,
    // so ids stay unique in the list.
    Remove(finger);
    Finger f;
    f.id = finger;
    f.rank = rank;
    f.at = f.start = at;
    f.lastMoved = frame;
    f.options = options;
    fingers_.push_back(f);
    Settle(frame);
}

void PointerShare::Move(int finger, const engine::Vector2& at, long long frame) {
    Finger* f = Find(finger);
    // A repeat of the same position does not refresh lastMoved, so a finger held still does become
    // idle.
    if (!f || f->at == at) return;
    f->lastMoved = frame;
    // Taken back (or first given) where the finger rested, so the motion that follows counts.
    if (holder_ != finger) Settle(frame);
    f = Find(finger);
    f->at = at;
    if (holder_ == finger) ops_.push_back({Kind::Move, finger, at + f->shift});
}

void PointerShare::Up(int finger, long long frame) {
    Finger* f = Find(finger);
    if (!f) return;
    // Got in frame 50 and lifted in frame 50, the tap stays in the list until Tick sees frame 51.
    if (f->options.mustLand && (!f->pressedOnce || (holder_ == finger && heldSince_ == frame))) {
        f->lifted = true;
        return;
    }
    // The waiting get the pointer at the next frame's tick, so a finger lifted and put down
    // again at once (a thumb recentred on the pad) keeps it and the others keep their wait.
    Remove(finger);
}

void PointerShare::Tick(long long frame) {
    if (holder_)
        if (const Finger* f = Find(*holder_); f && f->lifted && heldSince_ < frame) Remove(f->id);
    // Ranks are compared as given, not as effective. A stick waiting since frame 100 gets its turn
    // at frame 120, and lentUntil_ becomes 140.
    if (const Finger* h = holder_ ? Find(*holder_) : nullptr;
        h && h->options.lendsWhenIdle && frame >= lentUntil_) {
        for (const Finger& f : fingers_)
            if (f.id != h->id && f.rank < h->rank && f.waitingSince >= 0 &&
                frame - f.waitingSince >= kPatienceFrames)
                lentUntil_ = frame + kTurnFrames;
    }
    // Comes last, so that the releases and loans made above take effect in this same frame.
    Settle(frame);
}
