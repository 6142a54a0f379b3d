#pragma once
// Loads bytes as a bundle in both modes and resolves every entry; only the
// failures the registry raises by design are caught.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/core/Exceptions.h"
#include "game/config/ConfigResources.h"
#include "game/config/Configs.h"

inline void FuzzLoadAndResolve(const uint8_t* data, size_t size) {
    // File references must not reach the disk while fuzzing.
    game::ConfigResources::SetReader([](const std::string&) { return std::nullopt; });
    for (bool strict : {false, true}) {
        game::Configs configs;
        configs.strict_loading_verification = strict;
        try {
            configs.Load(std::span<const uint8_t>(data, size));
            for (int32_t i = 0; i < configs.Count(); ++i) {
                try {
                    configs.At(i);
                    configs.At(i);
                } catch (const engine::Exception&) {
                    // Unknown formats, classes and bad casts raise by design.
                }
            }
        } catch (const engine::Exception&) {
            // Strict loading raises the failure's message.
        }
    }
}
