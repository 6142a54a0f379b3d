#pragma once
// A stream over memory: growable (owns its buffer), fixed (writes stay inside
// the given capacity) or read-only over bytes it does not own.
#include <vector>

#include "engine/core/Stream.h"

namespace engine {

class MemoryStream final : public Stream {
public:
    // Growable, empty.
    MemoryStream() = default;
    // Growable, starting with a copy of `bytes`, positioned at 0.
    explicit MemoryStream(std::span<const uint8_t> bytes, bool writable = true);
    // Read-only view over bytes owned elsewhere; they must outlive the stream.
    static MemoryStream ReadOnlyView(std::span<const uint8_t> bytes);
    // Fixed capacity: writes past `capacity` throw NotSupportedException.
    static MemoryStream Fixed(size_t capacity);

    MemoryStream(MemoryStream&& other) noexcept;
    MemoryStream& operator=(MemoryStream&& other) noexcept;

    bool CanRead() const override { return true; }
    bool CanWrite() const override { return _writable; }
    bool CanSeek() const override { return true; }
    int64_t Length() const override { return static_cast<int64_t>(_length); }
    int64_t Position() const override { return static_cast<int64_t>(_position); }
    void SetPosition(int64_t position) override;
    void SetLength(int64_t length) override;
    size_t Read(std::span<uint8_t> buffer) override;
    void Write(std::span<const uint8_t> buffer) override;

    // The internal buffer (its size may exceed Length()); valid until the next
    // write or SetLength. Read-only views expose their bytes as const only.
    uint8_t* GetBuffer();
    const uint8_t* Data() const { return _view ? _view : _owned.data(); }
    size_t Capacity() const { return _view ? _length : _owned.size(); }
    // The bytes 0..Length() as a copy.
    std::vector<uint8_t> ToArray() const;
    std::span<const uint8_t> Bytes() const { return {Data(), _length}; }

private:
    void EnsureCapacity(size_t size);

    std::vector<uint8_t> _owned;
    const uint8_t* _view = nullptr;
    size_t _length = 0;
    size_t _position = 0;
    bool _writable = true;
    bool _fixed = false;
};

} // namespace engine
