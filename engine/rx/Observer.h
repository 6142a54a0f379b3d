#pragma once
// The receiving end of a stream: a value handler, an error handler and an
// end handler, each optional. An error without a handler is logged.
#include <exception>
#include <functional>

#include "engine/rx/RxScheduler.h"

namespace engine {

// The value of streams that only say "now" (frames, timers).
struct Unit {
    bool operator==(const Unit&) const { return true; }
};

template <class T>
struct Observer {
    std::function<void(const T&)> onNext;
    std::function<void(std::exception_ptr)> onError;
    std::function<void()> onCompleted;

    void OnNext(const T& v) const {
        if (onNext) onNext(v);
    }
    void OnError(std::exception_ptr e) const {
        if (onError) onError(e);
        else RxScheduler::ReportUnhandled(e);
    }
    void OnCompleted() const {
        if (onCompleted) onCompleted();
    }
};

} // namespace engine
