#pragma once
// The error kinds the platform and the game raise. Each carries its exact
// message text; the text is set where the error is raised.
#include <stdexcept>
#include <string>

namespace engine {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

class NullReferenceException : public Exception {
public:
    using Exception::Exception;
};

class InvalidOperationException : public Exception {
public:
    using Exception::Exception;
};

class FormatException : public Exception {
public:
    using Exception::Exception;
};

class NotSupportedException : public Exception {
public:
    using Exception::Exception;
};

class ArgumentException : public Exception {
public:
    ArgumentException(const std::string& message, std::string paramName = {})
        : Exception(message), _paramName(std::move(paramName)) {}
    const std::string& ParamName() const { return _paramName; }

private:
    std::string _paramName;
};

// Message: "Value cannot be null. (Parameter '<name>')".
class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(const std::string& paramName);
};

// Message: "<detail> (Parameter '<name>')", or the standard text when no detail.
class ArgumentOutOfRangeException : public ArgumentException {
public:
    explicit ArgumentOutOfRangeException(const std::string& paramName, const std::string& detail = {});
};

// An input/output failure. `HResult` follows the convention callers test for
// disk-full conditions (low 16 bits 112 = disk full, 39 = handle disk full);
// `Errno` keeps the operating system's own code (0 when there is none).
class IOException : public Exception {
public:
    explicit IOException(const std::string& message, int hresult = 0, int err = 0)
        : Exception(message), _hresult(hresult), _errno(err) {}
    // Builds the error from an errno value; ENOSPC and EDQUOT map to the disk-full HResult.
    static IOException FromErrno(const std::string& message, int err);
    int HResult() const { return _hresult; }
    int Errno() const { return _errno; }

    static constexpr int HRESULT_DISK_FULL = static_cast<int>(0x80070070u);
    static constexpr int HRESULT_HANDLE_DISK_FULL = static_cast<int>(0x80070027u);
    static constexpr int HRESULT_IO = static_cast<int>(0x80131620u);

private:
    int _hresult;
    int _errno;
};

} // namespace engine
