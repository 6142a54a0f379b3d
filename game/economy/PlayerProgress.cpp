#include "game/economy/PlayerProgress.h"

#include <algorithm>

#include <string>

#include "engine/core/Exceptions.h"
#include "game/core/Log.h"
#include "game/level/GameSettings.h"
#include "game/level/SequenceBuilder.h"

namespace game {
namespace {
uint32_t T() { return static_cast<uint32_t>(GameSettings::Levels().TutorialLenght()); }
uint32_t D() { return static_cast<uint32_t>(GameSettings::Levels().DefaultSequence().size()); }
} // namespace

bool PlayerProgress::TutorialIsOver() const { return T() == 0 || _completed > T(); }

bool PlayerProgress::SequenceMustBeDefault() const { return _completed < D() + T(); }

uint32_t PlayerProgress::GetPositionInSequence() const {
    // In the tutorial the levels come in their order; once it has just been
    // finished its levels are gone from the sequence and the default one
    // starts at 0.
    if (!TutorialIsOver()) return _completed < T() ? _completed : 0;
    if (!SequenceMustBeDefault()) return _positionInSequence;
    if (_sequence.empty()) throw engine::InvalidOperationException("PlayerProgress: the level sequence is empty");
    return (_completed - T()) % static_cast<uint32_t>(_sequence.size());
}

uint32_t PlayerProgress::LevelId() const {
    uint32_t p = GetPositionInSequence();
    if (p >= _sequence.size()) throw engine::ArgumentOutOfRangeException("index", "No level at the sequence position.");
    return _sequence[p];
}

void PlayerProgress::IncLevel() {
    MarkChanged();
    ++_completed;
    if (TutorialIsOver()) {
        uint32_t p = GetPositionInSequence();
        if (p + 1 >= _sequence.size()) {
            _sequence = SequenceBuilder::BuildByPattern(GameSettings::Levels().GetRandomPattern());
            _positionInSequence = 0;
            return;
        }
        ++_positionInSequence;
        return;
    }
    if (_completed >= T()) {
        for (const LevelData& l : GameSettings::Levels().GetAll()) {
            if (l.Type != EnumLevelType::TUTORIAL) continue;
            auto it = std::find(_sequence.begin(), _sequence.end(), l.ID);
            if (it != _sequence.end()) _sequence.erase(it);
        }
        _positionInSequence = 0;
        TutorialComplete.Invoke();
        return;
    }
    ++_positionInSequence;
}

void PlayerProgress::Load(DataGame& data) {
    _completed = data.progress.completed;
    _sequence = data.progress.sequence;
    if (SequenceMustBeDefault()) {
        // With every tutorial level won (c = T) the tutorial is over for the
        // player even though TutorialIsOver still says no: IncLevel has taken
        // the tutorial levels out of the sequence, and a game saved then must
        // come back the same way, at the first level after the tutorial.
        bool tutorialPlayed = TutorialIsOver() || _completed >= T();
        _sequence = tutorialPlayed ? SequenceBuilder::BuildDefault() : SequenceBuilder::BuildDefaultWithTutorial();
        _positionInSequence = GetPositionInSequence();
    } else {
        uint32_t s = data.progress.position;
        if (s >= _sequence.size()) {
            _positionInSequence = 0;
            _sequence = SequenceBuilder::BuildByPattern(GameSettings::Levels().GetRandomPattern());
        } else {
            _positionInSequence = s;
        }
    }
    RepairUnknownLevels();
    _levelReward.emplace(data);
}

void PlayerProgress::RepairUnknownLevels() {
    // In the tutorial and the default order the sequence comes from this
    // build's configuration anyway. Past them, a save from a build with
    // levels this one does not ship (an update that dropped one) gets a new
    // pattern sequence, drawn as one would be at the same completed count.
    if (SequenceMustBeDefault()) return;
    const auto& levels = GameSettings::Levels().GetAll();
    auto unknown = std::find_if(_sequence.begin(), _sequence.end(), [&](uint32_t id) {
        return std::none_of(levels.begin(), levels.end(), [id](const LevelData& l) { return l.ID == id; });
    });
    if (unknown == _sequence.end()) return;
    uint32_t missing = *unknown;
    _sequence = SequenceBuilder::BuildByPattern(GameSettings::Levels().GetRandomPattern());
    _positionInSequence = 0;
    Log::Warn("The saved level sequence names level " + std::to_string(missing) +
              ", which this build does not have: the sequence was rebuilt from the configuration at " +
              std::to_string(_completed) + " completed levels");
    // Unlike the rest of a load, the repair is new: it goes into the next save.
    MarkChanged();
}

void PlayerProgress::Save(DataGame& data) {
    data.progress.completed = _completed;
    data.progress.sequence = _sequence;
    data.progress.position = _positionInSequence;
    if (_levelReward) _levelReward->Save(data);
}

LevelReward& PlayerProgress::GetLevelReward() {
    if (!_levelReward) throw engine::InvalidOperationException("PlayerProgress: not loaded yet");
    return *_levelReward;
}

} // namespace game
