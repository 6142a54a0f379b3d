#pragma once
// Checks that stop an operation with an error when a condition does not hold.
// Assert and Verify behave the same; the message is empty, the given text, or
// the format with its numbered places ({0}, {1}, ...) filled.
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/StringFormat.h"

namespace game {

class Error {
public:
    static void Assert(bool condition) { Check(condition); }
    static void Assert(bool condition, const std::string& msg) { Check(condition, msg); }
    template <class A, class... Rest>
    static void Assert(bool condition, const std::string& fmt, const A& first, const Rest&... rest) {
        if (!condition) Raise(engine::Format(fmt, first, rest...));
    }

    static void Verify(bool condition) { Check(condition); }
    static void Verify(bool condition, const std::string& msg) { Check(condition, msg); }
    template <class A, class... Rest>
    static void Verify(bool condition, const std::string& fmt, const A& first, const Rest&... rest) {
        if (!condition) Raise(engine::Format(fmt, first, rest...));
    }

    [[noreturn]] static void Raise(const std::string& message);

private:
    static void Check(bool condition, const std::string& msg = {}) {
        if (!condition) Raise(msg);
    }
};

// Declared by the game's error vocabulary; nothing raises it at present.
class NullResourcesLoadException : public engine::Exception {
public:
    explicit NullResourcesLoadException(const std::string& path)
        : engine::Exception(engine::Format("The file on this path does not exist in the resources {0}", path)) {}
};

struct ErrorStatus {
    int error = 0;
    std::string msg;
    void Reset() {
        error = 0;
        msg.clear();
    }
    bool IsOk() const { return error == 0 && msg.empty(); }
};

} // namespace game
