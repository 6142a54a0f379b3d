/*
 * Plays tweens and callbacks as one tween, using a list of entries sorted by start time and a
 * position that moves along it. The public methods work out a time and pass it to the core, which
 * accepts changes only until its first step. From then on TweenCore::Goto calls ApplyProgress,
 * which turns progress into a timeline position, and MoveTo and StepForward bring each child to
 * its own local time. Children take their time from here, since nesting removes them from the
 * scheduler's list.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

class SequenceCore final : public TweenCore {
public:
    // Holds a tween or a callback, not both; a callback has no length, so it ends where it starts.
    // `order` is the insertion number that breaks ties between equal starts.
    struct Entry {
        double start = 0.0;
        std::shared_ptr<TweenCore> tween; // or a callback
        std::function<void()> callback;
        int order = 0;
        double End() const { return tween ? start + tween->FullDuration() : start; }
    };

    SequenceCore() { _isSequence = true; }

    void CheckOpen() const {
        if (started) throw InvalidOperationException("A sequence cannot be changed after it has started");
        if (killed) throw InvalidOperationException("A killed sequence cannot be changed");
    }

    // The checks come before the first change, so a rejected tween stays as it was. Endless loops
    // are refused because their infinite length would leave the sequence without an end. Once
    // detached, the tween is kept alive by its entry.
    void Adopt(const Tween& t) {
        const std::shared_ptr<TweenCore>& c = t.Core();
        if (!c) throw ArgumentNullException("tween");
        if (c.get() == this) throw ArgumentException("A sequence cannot contain itself", "tween");
        if (c->killed) throw ArgumentException("A killed tween cannot be nested in a sequence", "tween");
        if (c->parent) throw ArgumentException("The tween is already nested in a sequence", "tween");
        if (c->started) throw ArgumentException("A tween that has started cannot be nested in a sequence", "tween");
        if (c->loops < 0) throw ArgumentException("A tween with endless loops cannot be nested in a sequence", "tween");
        c->parent = this;
        TweenManager::Detach(c.get());
    }

    void Place(double at, const Tween& t) {
        CheckOpen();
        Adopt(t);
        Entry e;
        // The delay becomes part of the start: placed at 2 with a delay of 0.5, the tween starts
        // at 2.5. _lastStart keeps the 2, so a joined tween counts its own delay from there.
        e.start = at + t.Core()->delay;
        e.tween = t.Core();
        Add(std::move(e));
        _lastStart = at;
    }

    // Leaves _lastStart alone, so a Join after a callback still lines up with the last placed
    // tween.
    void PlaceCallback(double at, std::function<void()> fn) {
        CheckOpen();
        Entry e;
        e.start = at;
        e.callback = std::move(fn);
        Add(std::move(e));
    }

    // Moves everything already placed later by `seconds`.
    void Shift(double seconds) {
        CheckOpen();
        for (Entry& e : _entries) e.start += seconds;
        duration = static_cast<float>(duration + seconds);
        _lastStart += seconds;
    }

    double lastStart() const { return _lastStart; }

protected:
    void ApplyProgress(float t, double position, int loopIndex, bool callbacks) override {
        // Linear timelines use the exact time, so children meet their start times.
        const bool linear = !curve && ease == Ease::Linear;
        const double target = linear ? position : static_cast<double>(Eased(t)) * duration;
        // With a duration of 2, going from 1.8 in loop 0 to 0.1 in loop 1 first moves to 2,
        // rewinds the children, resets the position and then moves to 0.1. Yoyo skips the reset,
        // because its next loop sets out from the end just reached.
        if (_lastLoop >= 0 && loopIndex != _lastLoop) {
            // Finish the loop that ended, then begin the new one.
            bool wasBackward = loopType == LoopType::Yoyo && (_lastLoop & 1);
            MoveTo(wasBackward ? 0.0 : duration, callbacks);
            if (loopType != LoopType::Yoyo) {
                RewindChildren();
                _position = -1.0;
            }
        }
        _lastLoop = loopIndex;
        MoveTo(target, callbacks);
    }

    void OnRewind() override {
        RewindChildren();
        _position = -1.0;
        _lastLoop = -1;
    }

    void OnKilled(bool silent) override {
        // The list is moved out first, because a child's onKill can call back into this sequence.
        // Since it is then empty, the walks below stop as soon as `killed` is set.
        auto entries = std::move(_entries);
        _entries.clear();
        for (Entry& e : entries)
            if (e.tween) {
                if (silent) e.tween->Drop();
                else e.tween->Kill();
            }
    }

private:
    void Add(Entry e) {
        e.order = _nextOrder++;
        duration = static_cast<float>(std::max<double>(duration, e.End()));
        // upper_bound keeps entries with equal starts in the order they were added, and
        // StepForward runs them in that order.
        auto at = std::upper_bound(_entries.begin(), _entries.end(), e, [](const Entry& a, const Entry& b) {
            return a.start < b.start || (a.start == b.start && a.order < b.order);
        });
        _entries.insert(at, std::move(e));
    }

    void RewindChildren() {
        for (auto it = _entries.rbegin(); it != _entries.rend(); ++it)
            if (it->tween && it->tween->started) it->tween->Rewind(false);
    }

    // Steps through every start, end and callback time between the current
    // position and `target`, so events come in time order.
    void MoveTo(double target, bool callbacks) {
        if (target >= _position) {
            std::vector<double> stops;
            for (const Entry& e : _entries) {
                if (e.start > _position && e.start < target) stops.push_back(e.start);
                if (e.tween) {
                    double end = e.End();
                    if (end > _position && end < target) stops.push_back(end);
                }
            }
            // Moving from 0.9 to 1.2 over one tween ending at 1 and another starting there gives
            // the stops 1 and 1.2. The first tween thus reaches its exact end before the second
            // one starts and captures its start values.
            std::sort(stops.begin(), stops.end());
            stops.push_back(target);
            double last = -2.0;
            for (double s : stops) {
                if (s == last) continue;
                last = s;
                StepForward(s, callbacks);
                if (killed) return;
            }
        } else {
            // Going back fires no callback entries and uses no stops. From last to first, each
            // child that had begun goes to its local time: target 1.5 puts a child placed at 1 at
            // 0.5, and one placed at 2 at 0.
            for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
                if (!it->tween || it->tween->killed || !it->tween->started) continue;
                if (_position > it->start) it->tween->Goto(std::max(0.0, target - it->start), callbacks);
                if (killed) return;
            }
            _position = target;
        }
    }

    void StepForward(double x, bool callbacks) {
        const double prev = _position;
        _position = x;
        // Entries may be killed by callbacks; walk by index over a stable list.
        for (size_t i = 0; i < _entries.size(); ++i) {
            Entry& e = _entries[i];
            if (e.start > x) break;
            if (e.callback) {
                // Fires only when this step crosses it, that is, for a start after `prev` and up
                // to `x`. The copy keeps the function alive if it kills the sequence, which
                // empties the list.
                if (e.start > prev && callbacks) {
                    auto fn = e.callback;
                    fn();
                }
            } else if (e.tween && !e.tween->killed) {
                if (prev >= e.End() && e.tween->complete) continue;
                std::shared_ptr<TweenCore> child = e.tween;
                child->Goto(std::min(x - e.start, child->FullDuration()), callbacks);
            }
            if (killed) return;
        }
    }

    std::vector<Entry> _entries;
    double _position = -1.0; // before the start, so callbacks at 0 fire
    int _lastLoop = -1;
    double _lastStart = 0.0;
    int _nextOrder = 0;
};

SequenceCore& CoreOf(const std::shared_ptr<TweenCore>& c) { return static_cast<SequenceCore&>(*c); }

} // namespace

Sequence Sequence::Create() {
    auto core = std::make_shared<SequenceCore>();
    core->ease = Ease::Linear;
    TweenManager::Add(core);
    return Sequence(core);
}

Sequence& Sequence::Append(const Tween& tween) {
    if (_core) CoreOf(_core).Place(_core->duration, tween);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (_core) CoreOf(_core).Place(CoreOf(_core).lastStart(), tween);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    if (_core) CoreOf(_core).Place(std::max(0.f, atSeconds), tween);
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
    if (!_core || !tween.Core()) return *this;
    // A tween with delay 0.5 and length 1 pushes the rest back by 1.5, then runs from 0.5 to 1.5
    // and ends where the old content begins.
    CoreOf(_core).Shift(tween.Core()->delay + tween.Core()->FullDuration());
    CoreOf(_core).Place(0.0, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (_core) {
        CoreOf(_core).CheckOpen();
        // No entry is needed: Append places at `duration`, so raising it from 2 to 2.5 leaves the
        // gap.
        _core->duration += std::max(0.f, seconds);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (_core) CoreOf(_core).Shift(std::max(0.f, seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (_core) CoreOf(_core).PlaceCallback(_core->duration, std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    if (_core) CoreOf(_core).PlaceCallback(std::max(0.f, atSeconds), std::move(fn));
    return *this;
}

} // namespace engine
