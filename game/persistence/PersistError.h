#pragma once
// The result of a save or a load: what happened, why, and how many bytes of
// encoded state were written or parsed. Saves and loads return it instead of
// throwing.
#include <cstdint>
#include <optional>
#include <string>

#include "game/persistence/PersistCode.h"

namespace game {

struct PersistError {
    PersistCode Code = PersistCode::OK;
    // Absent on success.
    std::optional<std::string> Description;
    // Length of the MessagePack encoding on success, else 0.
    int64_t Bytes = 0;

    PersistError() = default;
    PersistError(PersistCode code, std::optional<std::string> description = std::nullopt, int64_t bytes = 0)
        : Code(code), Description(std::move(description)), Bytes(bytes) {}

    static PersistError Ok(int64_t bytes) { return {PersistCode::OK, std::nullopt, bytes}; }

    operator PersistCode() const { return Code; }
    explicit operator int32_t() const { return static_cast<int32_t>(Code); }
    bool IsOk() const { return Code == PersistCode::OK; }

    // "OK, 112 bytes" on success, "NO_FILE()" or "IO_ERR(message)" otherwise.
    std::string ToString() const;

    bool operator==(const PersistError&) const = default;
};

} // namespace game
