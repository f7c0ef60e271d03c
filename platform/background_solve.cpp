#include "platform/background_solve.h"

#include <utility>

namespace tvime {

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

bool BackgroundSolve::start(Text equation, const OptionTable& options, Done done) {
    if (busy_)
        return false;
    if (worker_.joinable())
        worker_.join();
    busy_ = true;
    done_ = std::move(done);
    worker_ = std::thread([this, solve = solve_, equation = std::move(equation), options] {
        auto outcome = std::make_shared<SolveOutcome>(solve(equation, options));
        QMetaObject::invokeMethod(
            this, [this, outcome] { finish(outcome); }, Qt::QueuedConnection);
    });
    return true;
}

void BackgroundSolve::finish(const std::shared_ptr<SolveOutcome>& outcome) {
    worker_.join();
    busy_ = false;
    Done done = std::exchange(done_, {});
    if (done)
        done(std::move(*outcome));
}

} // namespace tvime
