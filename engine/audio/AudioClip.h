#pragma once
// Sound data (".wav" files of the resources store), converted when it loads
// to the device format: 44.1 kHz, 16-bit, stereo. Pitched copies are made by
// resampling on first use and kept with the clip.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class AudioClip final : public Asset {
public:
    // Frames of interleaved stereo samples at AudioSystem::FREQUENCY.
    explicit AudioClip(std::vector<int16_t> stereoSamples);
    ~AudioClip() override;
    // Decodes a WAV file (any PCM or float format SDL reads); throws FormatException.
    static std::shared_ptr<AudioClip> FromWav(std::span<const uint8_t> bytes);

    float Length() const;
    int Frequency() const;
    int Channels() const;
    size_t Frames() const { return _samples.size() / 2; }
    std::span<const int16_t> Samples() const { return _samples; }

    // The mixer chunk for playing at `pitch` (1 = as recorded); null when the
    // device is not open. Pitch is limited to 0.1..3. At most MAX_PITCHED
    // pitched copies are kept: beyond that, copies that are not playing go.
    void* ChunkFor(float pitch);
    static constexpr size_t MAX_PITCHED = 8;
    size_t PitchedCopies() const;

private:
    void DropIdleCopies(int keep);
    struct Pitched {
        std::vector<int16_t> samples;
        void* chunk = nullptr;
    };
    std::vector<int16_t> _samples;
    std::map<int, Pitched> _chunks; // by pitch in thousandths
};

} // namespace engine
