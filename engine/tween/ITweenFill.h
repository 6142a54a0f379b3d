#pragma once
// Anything with a fill amount 0..1 (filled images, progress bars).
namespace engine {

class ITweenFill {
public:
    virtual ~ITweenFill() = default;
    virtual float TweenFillAmount() const = 0;
    virtual void SetTweenFillAmount(float amount) = 0;
};

} // namespace engine
