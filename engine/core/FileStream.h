#pragma once
// A stream over a file on disk (POSIX descriptors, so saves can be fsynced).
// Every failure raises IOException with the path and the OS error.
#include <string>

#include "engine/core/Stream.h"

namespace engine {

enum class FileMode { Open, Create, CreateNew, Append };
enum class FileAccess { Read, Write, ReadWrite };

class FileStream final : public Stream {
public:
    FileStream(const std::string& path, FileMode mode, FileAccess access);
    ~FileStream() override;

    bool CanRead() const override { return _access != FileAccess::Write; }
    bool CanWrite() const override { return _access != FileAccess::Read; }
    bool CanSeek() const override { return true; }
    int64_t Length() const override;
    int64_t Position() const override { return _position; }
    void SetPosition(int64_t position) override;
    void SetLength(int64_t length) override;
    size_t Read(std::span<uint8_t> buffer) override;
    void Write(std::span<const uint8_t> buffer) override;
    // Makes the written bytes durable (fsync).
    void Flush() override;
    void Close();
    const std::string& Path() const { return _path; }

private:
    std::string _path;
    FileAccess _access;
    int _fd = -1;
    int64_t _position = 0;
};

} // namespace engine
