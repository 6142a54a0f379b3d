#pragma once
// A byte stream: what the data, configuration and save layers read from and
// write to. Positions and lengths are 64-bit; reads return how many bytes were
// read (0 at the end), writes write everything or throw.
#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

enum class SeekOrigin { Begin, Current, End };

class Stream {
public:
    virtual ~Stream() = default;
    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    virtual bool CanRead() const = 0;
    virtual bool CanWrite() const = 0;
    virtual bool CanSeek() const = 0;
    // Length and Position throw NotSupportedException on a stream that cannot seek.
    virtual int64_t Length() const = 0;
    virtual int64_t Position() const = 0;
    virtual void SetPosition(int64_t position) = 0;
    virtual int64_t Seek(int64_t offset, SeekOrigin origin);
    virtual void SetLength(int64_t length) = 0;
    virtual size_t Read(std::span<uint8_t> buffer) = 0;
    virtual void Write(std::span<const uint8_t> buffer) = 0;
    virtual void Flush() {}

    // Reads one byte; -1 at the end.
    int ReadByte();
    void WriteByte(uint8_t b) { Write(std::span<const uint8_t>(&b, 1)); }
    // Copies the rest of this stream into `dest`; returns the bytes copied.
    int64_t CopyTo(Stream& dest, size_t bufferSize = 81920);
};

} // namespace engine
