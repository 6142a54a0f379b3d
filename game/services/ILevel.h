#pragma once
// A level record of the publisher SDK. Every operation returns the record,
// so calls chain: GetLevel(n).ProgressionComplete().EarnMoney(30, 120).
#include <string>

namespace game::Quenvar {

class ILevel {
public:
    virtual ~ILevel() = default;
    virtual ILevel& ProgressionStart() = 0;
    virtual ILevel& ProgressionComplete() = 0;
    virtual ILevel& ProgressionFailed() = 0;
    virtual ILevel& PostTime() = 0;
    virtual ILevel& Score(int score) = 0;
    virtual ILevel& Progression(int percentage) = 0;
    virtual ILevel& EarnMoney(int earnedValue, int totalValue) = 0;
    virtual ILevel& Reset() = 0;
    virtual ILevel& Skip() = 0;
    virtual ILevel& CustomEvent(const std::string& eventName) = 0;
    virtual ILevel& CustomEvent(const std::string& eventName, float eventValue) = 0;
};

} // namespace game::Quenvar
