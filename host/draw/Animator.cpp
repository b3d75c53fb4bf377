/*
 * Triggers pick the current state, Update advances its clock, and the queries read both; states
 * are only ever appended, so current_ stays a valid index once one exists.
 */
#include "host/draw/Animator.h"

#include "host/content/FieldReader.h"

namespace host {

static const std::string kNoState;

void Animator::SetTrigger(const std::string& name) {
    // Only the latest triggers matter to anyone reading the history.
    if (triggers_.size() >= 64) triggers_.erase(triggers_.begin(), triggers_.begin() + 32);
    // Recorded even when no state matches; at 64 names the oldest 32 go first, leaving 33 after
    // this one.
    triggers_.push_back(name);
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) {
            current_ = i;
            time_ = 0.f;
            return;
        }
}

const std::string& Animator::CurrentState() const { return states_.empty() ? kNoState : states_[current_].name; }

float Animator::NormalizedTime() const {
    if (states_.empty()) return 0.f;
    float len = states_[current_].length;
    // A zero-length state counts as finished, which also avoids dividing by zero.
    return len > 0.f ? time_ / len : 1.f;
}

void Animator::Update(float dt) {
    if (states_.empty()) return;
    time_ += dt * speed_;
    const State& s = states_[current_];
    // With length 2, a time of 2.3 is held at 2, so NormalizedTime stays at 1.
    if (!s.loop && time_ > s.length) time_ = s.length;
}

void Animator::LoadFields(FieldReader& in) {
    in.Float("speed", speed_);
    in.Records("states", [this](FieldReader& r, size_t) {
        State s;
        r.String("name", s.name, Need::Required);
        r.Float("length", s.length, Need::Required);
        if (s.length < 0.f) r.Error("length", "must not be negative");
        r.Bool("loop", s.loop);
        states_.push_back(s);
    });
}

}  // namespace host
