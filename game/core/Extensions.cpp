/*
 * Holds helpers without state that work on what the caller passes in: transform trees, UTF-8 text,
 * streams, exceptions and time points. The two tree walks recurse through Children(), so their
 * stack use grows with the depth of the tree. A missing object is told in two ways: FindRecursive
 * returns null, while GetChild throws.
 */
#include "game/core/Extensions.h"

#include <algorithm>
#include <vector>

namespace game {

engine::Transform* Extensions::FindRecursive(engine::Transform& current, const std::string& name) {
    engine::Transform* parent = current.Parent();
    // A node with a parent matches only if the parent's own Find returns this very node; just a
    // root compares its name directly. When siblings share a name, the one Find does not return is
    // passed over, but its children are still searched.
    if (parent ? parent->Find(name) == &current : current.GetGameObject().Name() == name) return &current;
    for (engine::Transform* child : current.Children())
        if (engine::Transform* hit = FindRecursive(*child, name)) return hit;
    return nullptr;
}

// A node already on except_layer ends the walk there, so everything below it keeps its layer as
// well. With layers 0, 5, 0 from parent to grandchild, setting 8 except 5 changes only the first.
void Extensions::SetLayerRecursive(engine::GameObject& obj, int layer, int except_layer) {
    if (obj.Layer() == except_layer) return;
    obj.SetLayer(layer);
    for (engine::Transform* child : obj.GetTransform().Children()) SetLayerRecursive(child->GetGameObject(), layer, except_layer);
}

// For children that must exist: Verify throws before a null pointer could be dereferenced.
engine::Transform& Extensions::GetChild(engine::Transform& obj, const std::string& name) {
    engine::Transform* child = obj.Find(name);
    Error::Verify(child != nullptr, "Child not found {0}", name);
    return *child;
}

void Extensions::SetPositionY(engine::Transform& target, float value) {
    engine::Vector3 p = target.Position();
    p.y = value;
    target.SetPosition(p);
}

std::string Extensions::Reverse(const std::string& s) {
    // Decode UTF-8 to UTF-16 units, reverse them, encode back (lone
    // surrogates are encoded as they are, as the units would be).
    std::vector<uint16_t> units;
    for (size_t i = 0; i < s.size();) {
        uint32_t cp;
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The high bits of the first byte give the length: 0xE2 >> 4 is 14, so three bytes. A byte
        // that fits no pattern stands alone with its own value.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A sequence cut off by the end of the text is read byte by byte, which keeps s[i + k]
        // within bounds.
        if (i + len > s.size()) len = 1;
        if (len == 1) cp = c;
        else {
            // The mask keeps the payload bits of the first byte, and each further byte adds six:
            // E2 82 AC gives 0x2, 0x82, then 0x20AC.
            cp = c & (0xFF >> (len + 1));
            for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        i += len;
        if (cp >= 0x10000) {
            // Splits the code point into a surrogate pair: 0x1F600 leaves 0xF600, which gives
            // 0xD83D and 0xDE00.
            cp -= 0x10000;
            units.push_back(static_cast<uint16_t>(0xD800 + (cp >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(static_cast<uint16_t>(cp));
        }
    }
    std::reverse(units.begin(), units.end());
    std::string out;
    auto put = [&out](uint32_t cp) {
        if (cp < 0x80) out += static_cast<char>(cp);
        else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    };
    for (size_t i = 0; i < units.size(); ++i) {
        uint16_t u = units[i];
        // Reversal turns a pair round, so its halves are written separately as three bytes each.
        // Reversing such a result again puts high before low, and this branch joins them into one
        // character.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            put(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            put(u);
        }
    }
    return out;
}

// Replaces the content of ms with blen bytes from b + offset; blen must not be negative. Emptying
// first removes the tail of longer old content, and the final rewind lets a reader start at the
// first byte.
void Extensions::SetData(engine::MemoryStream& ms, const uint8_t* b, int offset, int blen) {
    ms.SetLength(0);
    ms.Write(std::span<const uint8_t>(b + offset, static_cast<size_t>(blen)));
    ms.SetPosition(0);
}

// Copies from the current position of src to its end and returns the bytes really read. A source
// that cannot seek goes through a buffer in chunks; otherwise the size is known and src reads
// straight into the memory of dest.
int64_t Extensions::CopyToEx(engine::Stream& src, engine::MemoryStream& dest) {
    if (!src.CanSeek()) {
        std::vector<uint8_t> buf(8192);
        int64_t total = 0;
        for (;;) {
            size_t n = src.Read(buf);
            if (n == 0) break;
            dest.Write(std::span<const uint8_t>(buf.data(), n));
            total += static_cast<int64_t>(n);
        }
        return total;
    }
    int64_t start = dest.Position();
    int64_t end = start + (src.Length() - src.Position());
    // The buffer must have its full size before it is written through GetBuffer. With dest at 10
    // and src at 40 of 100, end is 70 and 60 bytes are to come.
    dest.SetLength(end);
    int64_t pos = start;
    while (pos < end) {
        size_t n = src.Read(std::span<uint8_t>(dest.GetBuffer() + pos, static_cast<size_t>(end - pos)));
        if (n == 0) break;
        pos += static_cast<int64_t>(n);
    }
    return pos - start;
}

bool Extensions::IsStorageFullException(const engine::Exception& e) {
    auto* io = dynamic_cast<const engine::IOException*>(&e);
    if (!io) return false;
    // The error code sits in the low 16 bits of an HRESULT: 0x80070070 gives 0x70, which is 112.
    int code = io->HResult() & 0xFFFF;
    return code == 112 || code == 39;
}

// Counting in double keeps fractions of a second; a date before the epoch gives a negative stamp.
double Extensions::ToStamp(Clock::time_point date) {
    return std::chrono::duration<double>(date - Clock::time_point{}).count();
}

} // namespace game
