#pragma once
// Something a material or a UI image can sample: a picture (Texture2D) or
// what a camera drew (RenderTexture).
#include <cstdint>

#include "engine/core/Asset.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp };

class Texture : public Asset {
public:
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // The GL texture, created or refreshed as needed; 0 without a context.
    virtual unsigned NativeHandle() = 0;
    FilterMode Filter() const { return _filter; }
    void SetFilter(FilterMode f) {
        _filter = f;
        _samplerDirty = true;
    }
    WrapMode Wrap() const { return _wrap; }
    void SetWrap(WrapMode w) {
        _wrap = w;
        _samplerDirty = true;
    }

protected:
    void ApplySampler(bool hasMips);
    FilterMode _filter = FilterMode::Bilinear;
    WrapMode _wrap = WrapMode::Clamp;
    bool _samplerDirty = true;
};

} // namespace engine
