#pragma once
// Anything with an opacity a fade can drive (UI graphics, canvas groups,
// sprites). Components that implement it die with their tweens.
namespace engine {

class ITweenAlpha {
public:
    virtual ~ITweenAlpha() = default;
    virtual float TweenAlpha() const = 0;
    virtual void SetTweenAlpha(float alpha) = 0;
};

} // namespace engine
