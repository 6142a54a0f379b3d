/*
 * Reads and writes a file through pread and pwrite at an offset kept in _position, so the
 * descriptor's own offset is not used and seeking needs no system call. After Close the descriptor
 * is -1: Read and Write then throw, while Flush does nothing.
 */
#include "engine/core/FileStream.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Exceptions.h"

namespace engine {

FileStream::FileStream(const std::string& path, FileMode mode, FileAccess access) : _path(path), _access(access) {
    int flags = access == FileAccess::Read ? O_RDONLY : access == FileAccess::Write ? O_WRONLY : O_RDWR;
    switch (mode) {
    case FileMode::Open: break;
    case FileMode::Create: flags |= O_CREAT | O_TRUNC; break;
    // O_EXCL makes the open fail if the path already exists, instead of reusing that file.
    case FileMode::CreateNew: flags |= O_CREAT | O_EXCL; break;
    case FileMode::Append: flags |= O_CREAT | O_APPEND; break;
    }
    _fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (_fd < 0) throw IOException::FromErrno("Can't open file '" + path + "'", errno);
    if (mode == FileMode::Append) _position = Length();
}

FileStream::~FileStream() { Close(); }

void FileStream::Close() {
    if (_fd >= 0) {
        ::close(_fd);
        // The reset makes a second Close, or the destructor after it, do nothing rather than close
        // a number the system may have reused.
        _fd = -1;
    }
}

int64_t FileStream::Length() const {
    struct stat st {};
    if (::fstat(_fd, &st) != 0) throw IOException::FromErrno("Can't stat file '" + _path + "'", errno);
    return st.st_size;
}

void FileStream::SetPosition(int64_t position) {
    if (position < 0) throw ArgumentOutOfRangeException("value", "Non-negative number required.");
    // A position past the end is accepted; the file grows only when something is written there.
    _position = position;
}

void FileStream::SetLength(int64_t length) {
    if (::ftruncate(_fd, length) != 0) throw IOException::FromErrno("Can't resize file '" + _path + "'", errno);
    // Cutting a file to 40 bytes with the position at 100 moves it to 40; growing the file leaves
    // it alone.
    if (_position > length) _position = length;
}

size_t FileStream::Read(std::span<uint8_t> buffer) {
    if (_fd < 0) throw IOException("Cannot access a closed file.");
    for (;;) {
        ssize_t n = ::pread(_fd, buffer.data(), buffer.size(), _position);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw IOException::FromErrno("Can't read file '" + _path + "'", errno);
        _position += n;
        // This may be less than the buffer size, and is 0 at the end of the file, so callers
        // needing an exact amount must loop.
        return static_cast<size_t>(n);
    }
}

void FileStream::Write(std::span<const uint8_t> buffer) {
    if (_fd < 0) throw IOException("Cannot access a closed file.");
    size_t done = 0;
    while (done < buffer.size()) {
        ssize_t n = ::pwrite(_fd, buffer.data() + done, buffer.size() - done, _position);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw IOException::FromErrno("Can't write file '" + _path + "'", errno);
        // A zero result sets no errno and would make this loop spin forever, so it is reported as
        // a full disk.
        if (n == 0) throw IOException::FromErrno("Can't write file '" + _path + "'", ENOSPC);
        done += static_cast<size_t>(n);
        // Advancing after each partial write means that, when a later one throws, the position
        // stands just after the bytes already written.
        _position += n;
    }
}

void FileStream::Flush() {
    if (_fd >= 0 && ::fsync(_fd) != 0) throw IOException::FromErrno("Can't flush file '" + _path + "'", errno);
}

} // namespace engine
