#pragma once
// A picture on a canvas: a sprite (or plain colour without one), drawn
// simply (stretched, or fitted when preserveAspect), nine-sliced (the
// sprite's border stays unscaled: buttons and panels with rounded corners),
// or filled: only a part is drawn, from fillOrigin, horizontally, vertically
// or radially, as the fill amount (0..1) says — loading bars, countdowns.
#include <memory>

#include "engine/core/FieldCodec.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };
// Written "imageType" in data ("type" names the component).
// fillOrigin: horizontal 0 left, 1 right; vertical 0 bottom, 1 top;
// radial 0 bottom, 1 right, 2 top, 3 left.

template <> struct EnumNames<ImageType> {
    static std::optional<ImageType> Parse(const std::string& s);
};
template <> struct EnumNames<FillMethod> {
    static std::optional<FillMethod> Parse(const std::string& s);
};

class Image : public Graphic {
    ENGINE_TYPE(Image)

public:
    static void Reflect(Reflector& r);

    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> s) { _sprite = std::move(s); }
    ImageType Type() const { return _type; }
    void SetType(ImageType t) { _type = t; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m) { _fillMethod = m; }
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int o) { _fillOrigin = o; }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool v) { _fillClockwise = v; }
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float v) { _fillAmount = v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool v) { _preserveAspect = v; }
    // Sizes the element to the sprite's own size.
    void SetNativeSize();

    void PopulateMesh(UiMesh& mesh) override;
    UiTexture* MainTexture() override { return _sprite ? _sprite->Texture().get() : nullptr; }
    void OnAfterLoad() override;

private:
    void Simple(UiMesh& mesh, Rect r) const;
    void Sliced(UiMesh& mesh, Rect r) const;
    void Filled(UiMesh& mesh, Rect r) const;
    void Radial(UiMesh& mesh, Rect r) const;

    std::shared_ptr<Sprite> _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    float _fillAmount = 1.f;
    bool _preserveAspect = false;
};

} // namespace engine
