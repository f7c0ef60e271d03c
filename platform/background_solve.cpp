#include "platform/background_solve.h"

#include <chrono>
#include <new>
#include <utility>

#include <QStringView>

#include "solver/solve.h"

namespace tvime {

namespace {

// What the window shows when memory runs out anywhere on the worker's way.
SolveOutcome outOfMemoryOutcome() {
    SolveOutcome outcome;
    outcome.refusal = messages::outOfMemory;
    return outcome;
}

} // namespace

BackgroundSolve::BackgroundSolve(QObject* parent)
    : QObject(parent), solve_([](TextView equation, const SolveOptions& options) {
          return tvime::solve(equation, options);
      }) {}

// The worker's last act is to post the outcome; events still pending for this
// object are dropped by QObject's destructor after the join.
BackgroundSolve::~BackgroundSolve() {
    if (worker_.joinable())
        worker_.join();
}

void BackgroundSolve::setSolveFunction(SolveFunction solve) {
    solve_ = std::move(solve);
}

// Everything the worker needs to report running out of memory is made here, before it
// starts, so that the worker itself can always hand back an outcome. A start that runs out
// of memory throws std::bad_alloc and changes nothing. The worker shares the entry line's
// text rather than copying it: an edit made meanwhile gives the line a copy of its own.
bool BackgroundSolve::start(QString equation, const OptionTable& options, Done done) {
    if (busy_)
        return false;
    if (worker_.joinable())
        worker_.join();
    auto fallback = std::make_shared<SolveOutcome>(outOfMemoryOutcome());
    worker_ = std::thread([this, solve = solve_, equation = std::move(equation), options,
                           fallback = std::move(fallback)]() mutable {
        std::shared_ptr<SolveOutcome> outcome;
        try {
            const QStringView view(equation);
            const TextView typed(view.utf16(), static_cast<std::size_t>(view.size()));
            outcome = std::make_shared<SolveOutcome>(solve(typed, options));
        } catch (const std::bad_alloc&) {
            outcome = fallback;
        }
        post(std::move(outcome), std::move(fallback));
    });
    done_ = std::move(done);
    busy_ = true;
    return true;
}

bool BackgroundSolve::refuse(TextView message, Done done) {
    if (busy_)
        return false;
    auto outcome = std::make_shared<SolveOutcome>();
    outcome->refusal = message;
    QMetaObject::invokeMethod(
        this, [this, outcome] { finish(outcome); }, Qt::QueuedConnection);
    done_ = std::move(done);
    busy_ = true;
    return true;
}

// Queuing the outcome allocates a small event. Should even that fail, the report is let go
// and the out-of-memory refusal is queued instead, again until it goes through: the window
// waits for this one outcome and must hear of it.
void BackgroundSolve::post(std::shared_ptr<SolveOutcome> outcome,
                           std::shared_ptr<SolveOutcome> fallback) {
    for (;;) {
        try {
            QMetaObject::invokeMethod(
                this, [this, outcome] { finish(outcome); }, Qt::QueuedConnection);
            return;
        } catch (const std::bad_alloc&) {
            outcome = fallback;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

void BackgroundSolve::finish(const std::shared_ptr<SolveOutcome>& outcome) {
    if (worker_.joinable())
        worker_.join();
    busy_ = false;
    Done done = std::exchange(done_, {});
    if (done)
        done(std::move(*outcome));
}

} // namespace tvime
