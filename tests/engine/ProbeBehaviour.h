/*
 * Each lifecycle override adds one "label:call" entry, so a test can compare the order of calls
 * across several objects. The journal is static and nothing here empties it, so a test that needs
 * a fresh one clears it first.
 */
#pragma once
// A test component that records its lifecycle calls in one shared journal.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace testing_support {

class ProbeBehaviour : public engine::Behaviour {
    ENGINE_TYPE(ProbeBehaviour)
public:
    static void Reflect(engine::Reflector& r);
    static std::vector<std::string>& Journal();

    std::string label;
    float speed = 1.f;
    engine::Ref<engine::GameObject> target;
    engine::Ref<ProbeBehaviour> outside;
    int updates = 0;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // The label is read at the time of the call: an Awake that runs before the label is set is
    // noted as ":Awake".
    void Note(const char* what) { Journal().push_back(label + ":" + what); }
};

} // namespace testing_support
