#pragma once
// Shows the translation of a term on a text label (the label on the same
// object unless set) and follows language changes while enabled.
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {

class Text;

class LocalizedText final : public Behaviour {
    ENGINE_TYPE(LocalizedText)

public:
    static void Reflect(Reflector& r);
    const std::string& Term() const { return _term; }
    void SetTerm(std::string term);
    // Writes the current translation into the label.
    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _term;
    Ref<Text> _text;
    uint64_t _subscription = 0;
};

} // namespace engine
