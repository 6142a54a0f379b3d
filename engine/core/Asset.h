#pragma once
// Base of loaded assets (textures, clips, fonts, materials, text assets).
// The resources store owns them for the whole run.
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Asset : public Object {
public:
    const std::string& ResourcePath() const { return _resourcePath; }
    void SetResourcePath(std::string p) { _resourcePath = std::move(p); }

private:
    std::string _resourcePath;
};

// Raw bytes or text (".bytes" and ".txt" files, JSON tables).
class TextAsset final : public Asset {
public:
    explicit TextAsset(std::vector<uint8_t> bytes) : _bytes(std::move(bytes)) {}
    std::span<const uint8_t> Bytes() const { return _bytes; }
    std::string Text() const { return {_bytes.begin(), _bytes.end()}; }

private:
    std::vector<uint8_t> _bytes;
};

} // namespace engine
