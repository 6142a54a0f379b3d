#pragma once
// Shows the translation of a term on a text label (the label on the same
// object unless set) and follows language changes while enabled. A term may
// carry arguments for its {0}, {1}… placeholders ("Level: {0}").
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class Text;

class LocalizedText final : public Behaviour {
    ENGINE_TYPE(LocalizedText)

public:
    static void Reflect(Reflector& r);
    const std::string& Term() const { return _term; }
    void SetTerm(std::string term);
    void SetTerm(std::string term, std::vector<std::string> args);
    const std::vector<std::string>& Args() const { return _args; }
    // Writes the current translation into the label.
    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _term;
    std::vector<std::string> _args;
    Ref<Text> _text;
    uint64_t _subscription = 0;
};

} // namespace engine
