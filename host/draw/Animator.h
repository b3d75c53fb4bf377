#pragma once
// The animation model: named states with authored lengths, switched by
// triggers of the same name, played at a settable speed in scaled time.
#include <string>
#include <vector>

#include "host/scene/Component.h"

namespace host {

class Animator : public ComponentOf<Animator> {
public:
    static constexpr std::string_view kTypeName = "Animator";

    struct State {
        std::string name;
        float length = 1.f;  // seconds at speed 1
        bool loop = false;
    };

    Animator() { WantsStep(); }

    // Enters the state named like the trigger (when there is one) from its start.
    void SetTrigger(const std::string& name);
    const std::vector<std::string>& TriggerHistory() const { return triggers_; }
    void SetSpeed(float speed) { speed_ = speed; }
    float Speed() const { return speed_; }
    const std::string& CurrentState() const;
    // Time in the current state over its length: 0 at its start, 1 at its end
    // (a looping state keeps counting up).
    float NormalizedTime() const;

    void LoadFields(FieldReader& in) override;

protected:
    void Update(float dt) override;

private:
    std::vector<State> states_;
    std::vector<std::string> triggers_;
    size_t current_ = 0;
    float time_ = 0.f;
    float speed_ = 1.f;
};

}  // namespace host
