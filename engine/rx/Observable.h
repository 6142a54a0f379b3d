/*
 * Builds push streams from functions: a stream holds just the function that starts it, and an
 * operator wraps the function of the stream above in a new one. Subscribing at the end of a chain
 * calls these wrappers up to the source, and values come back down through nested observers.
 * Subscribe adds the liveness gate; operators call the function above directly and keep counters,
 * buffers and timers in shared state made afresh for each subscription. A source may deliver while
 * it is still being subscribed to, so operators that can end early hold it through RxLink.
 */
#pragma once
// A stream of values over time. Subscribing starts delivery to an observer;
// operators make new streams from this one (nothing runs until subscribed).
//
//   hasInput.AsObservable()
//       .Buffer(hasInput.AsObservable().Throttle(0.4))
//       .Where([](const std::vector<bool>& run) { return run.size() == 1 && run[0]; })
//       .Take(1)
//       .Subscribe([this](const std::vector<bool>&) { Lock(); })
//       .AddTo(*this);
//
// Values are delivered on the main thread, synchronously as they are raised;
// time-based operators (Throttle, SampleFrame, TakeUntilDisable's watch) run
// on the rx scheduler's frame clock.
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/rx/Observer.h"
#include "engine/rx/RxScheduler.h"
#include "engine/rx/Subscription.h"

namespace engine {

namespace detail {
// An operator's hold on the stream above it; finishing disposes it, also
// when the finish comes while that stream is still being subscribed to.
struct RxLink {
    // Stays default-constructed until Set stores the subscription, so a Finish that comes during
    // subscribing leaves the disposal to Set.
    Subscription upstream;
    bool finished = false;
    void Set(const Subscription& s) {
        // Example: a ReactiveProperty followed by Take(1) delivers its current value before the
        // subscribe call returns. Finish has run by then, so the subscription arriving here must
        // be disposed or it would stay attached to the property's changes.
        if (finished) s.Dispose();
        else upstream = s;
    }
    void Finish() {
        if (finished) return;
        // Set before disposing, so a Finish reached again from within the disposal returns at
        // once.
        finished = true;
        upstream.Dispose();
    }
};
} // namespace detail

// Each Subscribe runs the stored function again. That function may deliver values, or even the
// end, before it returns, and the subscription it returns must stop the delivery when disposed.
template <class T>
class Observable {
public:
    using SubscribeFn = std::function<Subscription(const Observer<T>&)>;

    Observable() = default; // never delivers anything
    explicit Observable(SubscribeFn fn) : _subscribe(std::move(fn)) {}

    // Wraps the observer in a gate, starts the source with it and ties the source's subscription
    // to the one handed back, so disposing the result also stops what runs above it.
    Subscription Subscribe(const Observer<T>& o) const {
        Subscription sub = Subscription::Create();
        std::shared_ptr<Subscription::State> st = sub.StatePtr();
        // Every delivery goes through the subscription's state, so nothing
        // arrives after Dispose or after an owner it is tied to has died.
        Observer<T> gated{
            [st, o](const T& v) {
                if (st->Live()) o.OnNext(v);
            },
            [st, o](std::exception_ptr e) {
                if (!st->Live()) return;
                // Disposed before the handler runs, so anything the source raises from inside the
                // handler is dropped by the gate.
                Subscription(st).Dispose();
                o.OnError(e);
            },
            [st, o] {
                // Both endings dispose first, so the observer gets at most one of them, once.
                if (!st->Live()) return;
                Subscription(st).Dispose();
                o.OnCompleted();
            },
        };
        if (_subscribe) {
            Subscription up = _subscribe(gated);
            sub.AddCleanup([up] { up.Dispose(); });
        }
        return sub;
    }
    // An error on a stream subscribed this way has no handler and goes to
    // RxScheduler::ReportUnhandled.
    Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) const {
        return Subscribe(Observer<T>{std::move(onNext), {}, std::move(onCompleted)});
    }
    Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError,
                           std::function<void()> onCompleted) const {
        return Subscribe(Observer<T>{std::move(onNext), std::move(onError), std::move(onCompleted)});
    }

    // Each value mapped through `f`.
    template <class F>
    auto Select(F f) const {
        using U = std::decay_t<std::invoke_result_t<F, const T&>>;
        // Copies the function rather than `this`, so the new stream outlives this object, which in
        // a chain is often a temporary.
        auto src = _subscribe;
        return Observable<U>([src, f](const Observer<U>& o) -> Subscription {
            // Without a source the new stream stays silent: no value and no end.
            if (!src) return Subscription::Create();
            return src(Observer<T>{[o, f](const T& v) { o.OnNext(f(v)); }, Forward(o),
                                   [o] { o.OnCompleted(); }});
        });
    }

    // Only the values that pass `pred`.
    Observable<T> Where(std::function<bool(const T&)> pred) const {
        // `pred` must hold a function; an empty one throws std::bad_function_call at the first
        // value. Nothing here turns an exception from `pred` into OnError.
        auto src = _subscribe;
        return Observable<T>([src, pred](const Observer<T>& o) -> Subscription {
            if (!src) return Subscription::Create();
            return src(Observer<T>{[o, pred](const T& v) {
                                       if (pred(v)) o.OnNext(v);
                                   },
                                   Forward(o), [o] { o.OnCompleted(); }});
        });
    }

    // Drops a value equal to the one before it.
    Observable<T> DistinctUntilChanged() const {
        auto src = _subscribe;
        return Observable<T>([src](const Observer<T>& o) -> Subscription {
            if (!src) return Subscription::Create();
            // Empty until the first value, which therefore passes. Example: 1, 1, 2, 1 comes out
            // as 1, 2, 1, since only the direct predecessor counts.
            auto last = std::make_shared<std::optional<T>>();
            return src(Observer<T>{[o, last](const T& v) {
                                       if (*last && **last == v) return;
                                       *last = v;
                                       // Passed on after it is stored, so a value raised from
                                       // inside the handler is compared with this one.
                                       o.OnNext(v);
                                   },
                                   Forward(o), [o] { o.OnCompleted(); }});
        });
    }

    Observable<T> Skip(int count) const {
        auto src = _subscribe;
        return Observable<T>([src, count](const Observer<T>& o) -> Subscription {
            if (!src) return Subscription::Create();
            // With count 2 this goes from 2 to 1 to 0, and the third value is the first one passed
            // on. A count of zero or less skips nothing.
            auto left = std::make_shared<int>(count);
            return src(Observer<T>{[o, left](const T& v) {
                                       if (*left > 0) --*left;
                                       else o.OnNext(v);
                                   },
                                   Forward(o), [o] { o.OnCompleted(); }});
        });
    }

    // The first `count` values, then the end.
    Observable<T> Take(int count) const {
        // With count 3 the predicate leaves 2, 1, 0 and answers true on the third value, which
        // Limit still delivers before the end.
        return Limit([count](const std::shared_ptr<detail::RxLink>&) {
            auto left = std::make_shared<int>(count);
            return [left](const T&) { return --*left <= 0; };
        }, count <= 0);
    }

    // Values while `pred` holds; the first that fails ends the stream (and is not passed on).
    Observable<T> TakeWhile(std::function<bool(const T&)> pred) const {
        auto src = _subscribe;
        return Observable<T>([src, pred](const Observer<T>& o) -> Subscription {
            auto link = std::make_shared<detail::RxLink>();
            if (!src) return Subscription::Create();
            link->Set(src(Observer<T>{[o, link, pred](const T& v) {
                                          // A source raising several values while being subscribed
                                          // to cannot be stopped by disposal yet, as the link has
                                          // no upstream. This flag drops the rest, and `pred` is
                                          // not asked again.
                                          if (link->finished) return;
                                          if (!pred(v)) {
                                              link->Finish();
                                              o.OnCompleted();
                                              return;
                                          }
                                          o.OnNext(v);
                                      },
                                      Forward(o), [o, link] {
                                          link->Finish();
                                          o.OnCompleted();
                                      }}));
            // The observer and this subscription share the link, so whichever ends first detaches
            // the source.
            return Subscription::Create([link] { link->Finish(); });
        });
    }

    // The latest value after `seconds` without a new one (an end passes the
    // pending value on first). Game time unless `unscaled`.
    Observable<T> Throttle(double seconds, bool unscaled = false) const {
        auto src = _subscribe;
        return Observable<T>([src, seconds, unscaled](const Observer<T>& o) -> Subscription {
            if (!src) return Subscription::Create();
            struct State {
                std::optional<T> pending;
                // 0 means no timer is running.
                RxScheduler::Id timer = 0;
            };
            auto st = std::make_shared<State>();
            Subscription up = src(Observer<T>{
                [o, st, seconds, unscaled](const T& v) {
                    st->pending = v;
                    // Each value restarts the wait. With 0.4 seconds, values at 0.0 and 0.2 give
                    // one delivery, the second value at about 0.6.
                    if (st->timer) RxScheduler::Cancel(st->timer);
                    // The timer callback holds the state weakly, so a waiting timer does not keep
                    // it alive by itself.
                    std::weak_ptr<State> w = st;
                    st->timer = RxScheduler::After(
                        seconds,
                        [w, o] {
                            auto s = w.lock();
                            if (!s) return;
                            // Cleared before delivery, since the handler may raise a new value,
                            // which must not try to cancel a timer that has already fired.
                            s->timer = 0;
                            if (!s->pending) return;
                            // Taken out and reset first, so a value raised by the handler stays
                            // pending instead of being wiped afterwards.
                            T value = std::move(*s->pending);
                            s->pending.reset();
                            o.OnNext(value);
                        },
                        unscaled);
                },
                Forward(o),
                [o, st] {
                    if (st->timer) RxScheduler::Cancel(st->timer);
                    st->timer = 0;
                    if (st->pending) {
                        T value = std::move(*st->pending);
                        st->pending.reset();
                        o.OnNext(value);
                    }
                    o.OnCompleted();
                }});
            return Subscription::Create([up, st] {
                // Unlike the end, disposal discards the pending value.
                if (st->timer) RxScheduler::Cancel(st->timer);
                st->timer = 0;
                up.Dispose();
            });
        });
    }

    // Collects values and hands them on as one list each time `closing`
    // raises a value (an empty list if nothing came). The rest is handed on
    // when this stream ends.
    template <class U>
    Observable<std::vector<T>> Buffer(const Observable<U>& closing) const {
        auto src = _subscribe;
        auto close = closing;
        return Observable<std::vector<T>>([src, close](const Observer<std::vector<T>>& o) -> Subscription {
            if (!src) return Subscription::Create();
            auto buf = std::make_shared<std::vector<T>>();
            auto link = std::make_shared<detail::RxLink>();
            auto closeLink = std::make_shared<detail::RxLink>();
            // Used as the end of both streams: whichever ends first ends the result, and the check
            // makes the other's end do nothing.
            auto end = [o, buf, link, closeLink] {
                if (link->finished) return;
                link->Finish();
                closeLink->Finish();
                // An empty rest is not handed on here, whereas a closing value hands on even an
                // empty list.
                if (!buf->empty()) o.OnNext(std::exchange(*buf, {}));
                o.OnCompleted();
            };
            link->Set(src(Observer<T>{[buf](const T& v) { buf->push_back(v); },
                                      [o, link, closeLink](std::exception_ptr e) {
                                          // An error discards what was collected; both links are
                                          // finished first so that nothing follows it.
                                          link->Finish();
                                          closeLink->Finish();
                                          o.OnError(e);
                                      },
                                      end}));
            // Subscribed second, so values the source raises at once are in the buffer before the
            // first closing. If the source has already ended, values here are refused and Set
            // disposes this subscription.
            closeLink->Set(close.Subscribe(Observer<U>{[o, buf, link](const U&) {
                                                           if (link->finished) return;
                                                           // The buffer is emptied before delivery, so values
                                                           // raised by the handler go into the next list.
                                                           // Example: 1, 2, closing, closing, 3, end gives [1,
                                                           // 2], [], [3].
                                                           o.OnNext(std::exchange(*buf, {}));
                                                       },
                                                       {}, end}));
            return Subscription::Create([link, closeLink] {
                link->Finish();
                closeLink->Finish();
            });
        });
    }

    // Every `frames` frames, the latest value if a new one came since the last sample.
    Observable<T> SampleFrame(int frames) const {
        auto src = _subscribe;
        // Zero and negative counts are treated as every frame.
        const int n = frames < 1 ? 1 : frames;
        return Observable<T>([src, n](const Observer<T>& o) -> Subscription {
            if (!src) return Subscription::Create();
            struct State {
                std::optional<T> latest;
                int count = 0;
            };
            auto st = std::make_shared<State>();
            // A newer value overwrites one not yet sampled. A value still waiting when the source
            // ends is not delivered.
            Subscription up = src(Observer<T>{[st](const T& v) { st->latest = v; }, Forward(o), [o] { o.OnCompleted(); }});
            RxScheduler::Id tick = RxScheduler::EveryFrame([st, o, n] {
                if (++st->count < n) return;
                // Restarts even with nothing to deliver, so sampling keeps a fixed beat. With n =
                // 3, values before the first and second ticks give one delivery, the later value
                // at the third tick.
                st->count = 0;
                if (!st->latest) return;
                T value = std::move(*st->latest);
                st->latest.reset();
                o.OnNext(value);
            });
            return Subscription::Create([up, tick] {
                RxScheduler::Cancel(tick);
                up.Dispose();
            });
        });
    }

    // Ends when `other` raises its first value.
    template <class U>
    Observable<T> TakeUntil(const Observable<U>& other) const {
        auto src = _subscribe;
        auto stop = other;
        return Observable<T>([src, stop](const Observer<T>& o) -> Subscription {
            auto link = std::make_shared<detail::RxLink>();
            auto stopLink = std::make_shared<detail::RxLink>();
            auto finish = [o, link, stopLink] {
                if (link->finished) return;
                link->Finish();
                stopLink->Finish();
                o.OnCompleted();
            };
            // The stop stream is subscribed first: if it raises a value at once, the result
            // completes and the source is not started. Its own end without a value does not end
            // the result.
            stopLink->Set(stop.Subscribe(Observer<U>{[finish](const U&) { finish(); }, {}, {}}));
            if (!link->finished && src)
                link->Set(src(Observer<T>{[o, link](const T& v) {
                                              if (!link->finished) o.OnNext(v);
                                          },
                                          Forward(o), finish}));
            // Disposing detaches both streams without sending an end.
            return Subscription::Create([link, stopLink] {
                link->Finish();
                stopLink->Finish();
            });
        });
    }

    // Ends once the component is no longer active and enabled, or is destroyed:
    // nothing is passed on after that, and the end comes by the next frame at the latest.
    Observable<T> TakeUntilDisable(const Component& component) const {
        // The end is final: enabling the component again does not resume the stream, which takes a
        // new subscription.
        return TakeUntilGone(Ref<Component>(const_cast<Component*>(&component)), true);
    }
    // Ends once the object is destroyed.
    Observable<T> TakeUntilDestroy(const Object& object) const {
        return TakeUntilGone(Ref<Object>(const_cast<Object*>(&object)), false);
    }

    // The start function without the gate that Subscribe adds; ReactiveProperty uses it to hand
    // its observer straight on. It is empty for a default-constructed stream.
    const SubscribeFn& Raw() const { return _subscribe; }

private:
    // Captures a copy of the observer, so the handler stays valid after the subscribing call
    // returns.
    static std::function<void(std::exception_ptr)> Forward(const Observer<T>& o) {
        return [o](std::exception_ptr e) { o.OnError(e); };
    }
    // For operators whose result type differs from T, as Select's can; with equal types the plain
    // overload above is chosen.
    template <class U>
    static std::function<void(std::exception_ptr)> Forward(const Observer<U>& o) {
        return [o](std::exception_ptr e) { o.OnError(e); };
    }

    // Passes values on until `makeDone`'s predicate says the last one was the final one.
    template <class MakeDone>
    Observable<T> Limit(MakeDone makeDone, bool emptyAtOnce) const {
        auto src = _subscribe;
        return Observable<T>([src, makeDone, emptyAtOnce](const Observer<T>& o) -> Subscription {
            auto link = std::make_shared<detail::RxLink>();
            if (emptyAtOnce || !src) {
                // With nothing to pass on, the end comes during the subscribe call and no source
                // is started.
                o.OnCompleted();
                return Subscription::Create();
            }
            auto done = makeDone(link);
            link->Set(src(Observer<T>{[o, link, done](const T& v) mutable {
                                          if (link->finished) return;
                                          bool last = done(v);
                                          // Detached before the last value goes out, otherwise a
                                          // handler raising another value could get it delivered
                                          // beyond the limit.
                                          if (last) link->Finish();
                                          o.OnNext(v);
                                          if (last) o.OnCompleted();
                                      },
                                      Forward(o), [o, link] {
                                          link->Finish();
                                          o.OnCompleted();
                                      }}));
            return Subscription::Create([link] { link->Finish(); });
        });
    }

    template <class O>
    Observable<T> TakeUntilGone(Ref<O> ref, bool needEnabled) const {
        auto src = _subscribe;
        return Observable<T>([src, ref, needEnabled](const Observer<T>& o) -> Subscription {
            auto link = std::make_shared<detail::RxLink>();
            // Asked ahead of each value, so none slips through between the loss and the next
            // frame, and once per frame, so the end comes even if the source stays silent.
            auto alive = [ref, needEnabled] {
                if (!ref) return false;
                // Decided at compile time, because O may be plain Object and only components are
                // asked for their enabled state.
                if constexpr (std::is_base_of_v<Component, O>) {
                    if (needEnabled) return ref->IsActiveAndEnabled();
                }
                return true;
            };
            // Shared because `finish` is built before the frame callback has an id. The callback
            // is registered before the source starts, so an end during subscribing can already
            // cancel it.
            auto tick = std::make_shared<RxScheduler::Id>(0);
            auto finish = [o, link, tick] {
                if (link->finished) return;
                link->Finish();
                if (*tick) RxScheduler::Cancel(*tick);
                o.OnCompleted();
            };
            *tick = RxScheduler::EveryFrame([alive, finish] {
                if (!alive()) finish();
            });
            if (src)
                link->Set(src(Observer<T>{[o, link, alive, finish](const T& v) {
                                              if (link->finished) return;
                                              if (!alive()) {
                                                  finish();
                                                  return;
                                              }
                                              o.OnNext(v);
                                          },
                                          Forward(o), finish}));
            return Subscription::Create([link, tick] {
                link->Finish();
                if (*tick) RxScheduler::Cancel(*tick);
            });
        });
    }

    SubscribeFn _subscribe;
};

} // namespace engine
