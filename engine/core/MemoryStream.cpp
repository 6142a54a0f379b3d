/*
 * A byte stream whose data lies either in _owned or, for read-only views, in foreign memory behind
 * _view. Reads go through Data(), which picks between the two; writes touch only _owned, so they
 * depend on _writable being false for views. _length counts the valid bytes and is separate from
 * the buffer size, so growing the buffer alone does not lengthen the stream.
 */
#include "engine/core/MemoryStream.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Exceptions.h"

namespace engine {

MemoryStream::MemoryStream(std::span<const uint8_t> bytes, bool writable)
    : _owned(bytes.begin(), bytes.end()), _length(bytes.size()), _writable(writable) {}

MemoryStream MemoryStream::ReadOnlyView(std::span<const uint8_t> bytes) {
    MemoryStream ms;
    ms._view = bytes.data();
    ms._length = bytes.size();
    ms._writable = false;
    ms._fixed = true;
    return ms;
}

MemoryStream MemoryStream::Fixed(size_t capacity) {
    MemoryStream ms;
    // The buffer is allocated at once but the length stays 0, so nothing can be read until
    // something is written.
    ms._owned.resize(capacity);
    ms._fixed = true;
    return ms;
}

MemoryStream::MemoryStream(MemoryStream&& other) noexcept { *this = std::move(other); }

MemoryStream& MemoryStream::operator=(MemoryStream&& other) noexcept {
    _owned = std::move(other._owned);
    _view = other._view;
    _length = other._length;
    _position = other._position;
    _writable = other._writable;
    _fixed = other._fixed;
    other._view = nullptr;
    other._length = other._position = 0;
    return *this;
}

// A position past the end is allowed: Read then returns 0, and Write fills the gap with zeros.
void MemoryStream::SetPosition(int64_t position) {
    if (position < 0) throw ArgumentOutOfRangeException("value", "Non-negative number required.");
    _position = static_cast<size_t>(position);
}

void MemoryStream::EnsureCapacity(size_t size) {
    if (size <= _owned.size()) return;
    if (_fixed) throw NotSupportedException("Memory stream is not expandable.");
    // Doubling keeps many small writes cheap. From 256 bytes, a need of 300 grows to 512 and a
    // need of 600 to exactly 600.
    size_t grown = std::max<size_t>({size, _owned.size() * 2, 256});
    _owned.resize(grown);
}

void MemoryStream::SetLength(int64_t length) {
    if (!_writable) throw NotSupportedException("Stream does not support writing.");
    if (length < 0) throw ArgumentOutOfRangeException("value", "Non-negative number required.");
    size_t len = static_cast<size_t>(length);
    EnsureCapacity(len);
    // Shortening leaves old bytes in the buffer, so they are cleared here before they count as
    // content again.
    if (len > _length) std::memset(_owned.data() + _length, 0, len - _length);
    _length = len;
    if (_position > _length) _position = _length;
}

size_t MemoryStream::Read(std::span<uint8_t> buffer) {
    if (_position >= _length) return 0;
    size_t n = std::min(buffer.size(), _length - _position);
    if (n) std::memcpy(buffer.data(), Data() + _position, n);
    _position += n;
    return n;
}

void MemoryStream::Write(std::span<const uint8_t> buffer) {
    if (!_writable) throw NotSupportedException("Stream does not support writing.");
    size_t end = _position + buffer.size();
    EnsureCapacity(end);
    // With length 4 and position 10, bytes 4 to 9 are zeroed before the new data lands at 10.
    if (_position > _length) std::memset(_owned.data() + _length, 0, _position - _length);
    if (!buffer.empty()) std::memcpy(_owned.data() + _position, buffer.data(), buffer.size());
    _position = end;
    _length = std::max(_length, end);
}

uint8_t* MemoryStream::GetBuffer() {
    if (_view) throw InvalidOperationException("The buffer of a read-only view cannot be written.");
    return _owned.data();
}

std::vector<uint8_t> MemoryStream::ToArray() const { return {Data(), Data() + _length}; }

} // namespace engine
