/*
 * Turns the frame clock into streams. Subscribing registers a callback with RxScheduler, and the
 * subscription handed back cancels it, so nothing is scheduled earlier and each subscriber has its
 * own callback.
 */
#include "engine/rx/Observables.h"

#include "engine/core/Time.h"

namespace engine {

Observable<int64_t> Observables::EveryUpdate() {
    return Observable<int64_t>([](const Observer<int64_t>& o) {
        RxScheduler::Id id = RxScheduler::EveryFrame([o] { o.OnNext(Time::FrameCount()); });
        return Subscription::Create([id] { RxScheduler::Cancel(id); });
    });
}

Observable<Unit> Observables::UpdateAsObservable(const Component& component) {
    Ref<Component> ref(const_cast<Component*>(&component));
    return Observable<Unit>([ref](const Observer<Unit>& o) {
        // Shared so the callback can cancel itself, as its id is known only once EveryFrame
        // returns.
        auto id = std::make_shared<RxScheduler::Id>(0);
        *id = RxScheduler::EveryFrame([ref, o, id] {
            if (!ref) {
                RxScheduler::Cancel(*id);
                o.OnCompleted();
                return;
            }
            // An inactive component only skips the frame; the stream stays open.
            if (ref->IsActiveAndEnabled()) o.OnNext(Unit{});
        });
        return Subscription::Create([id] { RxScheduler::Cancel(*id); });
    });
}

Observable<Unit> Observables::Timer(double seconds, bool unscaled) {
    return Observable<Unit>([seconds, unscaled](const Observer<Unit>& o) {
        RxScheduler::Id id = RxScheduler::After(
            seconds,
            [o] {
                o.OnNext(Unit{});
                o.OnCompleted();
            },
            unscaled);
        return Subscription::Create([id] { RxScheduler::Cancel(id); });
    });
}

Observable<int64_t> Observables::Interval(double seconds, bool unscaled) {
    return Observable<int64_t>([seconds, unscaled](const Observer<int64_t>& o) {
        struct State {
            RxScheduler::Id timer = 0;
            int64_t count = 0;
            bool stopped = false;
        };
        auto st = std::make_shared<State>();
        // Each tick schedules the next from its own due time's frame.
        auto schedule = std::make_shared<std::function<void()>>();
        // Held weakly, because a function owning itself would never be freed. The returned
        // subscription holds the strong reference.
        std::weak_ptr<std::function<void()>> weakSchedule = schedule;
        *schedule = [st, o, seconds, unscaled, weakSchedule] {
            st->timer = RxScheduler::After(
                seconds,
                [st, o, weakSchedule] {
                    if (st->stopped) return;
                    // Counts from 0, and that first value comes after one full wait, not at
                    // subscription.
                    o.OnNext(st->count++);
                    // The handler may have disposed the subscription, so this is checked again
                    // before the next timer is set.
                    if (auto s = weakSchedule.lock(); s && !st->stopped) (*s)();
                },
                unscaled);
        };
        (*schedule)();
        return Subscription::Create([st, schedule] {
            st->stopped = true;
            if (st->timer) RxScheduler::Cancel(st->timer);
        });
    });
}

} // namespace engine
