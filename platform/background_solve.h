#pragma once
// Runs one solve on a worker thread and hands its outcome back on the thread
// that started it, so the window keeps painting while a long solve works.

#include <functional>
#include <memory>
#include <thread>

#include <QObject>
#include <QString>

#include "solver/solve.h"

namespace tvime {

class BackgroundSolve : public QObject {
  public:
    /// The solve to run: the engine's own unless a test or tool puts another in.
    using SolveFunction = std::function<SolveOutcome(TextView equation, const SolveOptions&)>;
    /// Called on the starting thread with the outcome, once the worker has ended.
    using Done = std::function<void(SolveOutcome outcome)>;

    explicit BackgroundSolve(QObject* parent = nullptr);
    /// Waits for a running solve to end: a solve cannot be cancelled.
    ~BackgroundSolve() override;
    BackgroundSolve(const BackgroundSolve&) = delete;
    BackgroundSolve& operator=(const BackgroundSolve&) = delete;

    void setSolveFunction(SolveFunction solve);

    /// True from a successful start until `done` has been called.
    bool busy() const { return busy_; }

    /// Solves `equation` with a copy of the settings on a worker thread and
    /// calls `done` through the event loop. Refuses (false) while busy. A solve that
    /// runs out of memory (std::bad_alloc), in the engine or on the way back, is done with
    /// the refusal `messages::outOfMemory`; a start that runs out throws std::bad_alloc and
    /// leaves nothing started.
    bool start(QString equation, const OptionTable& options, Done done);

    /// Hands `done` a refusal with `message` through the event loop, as a solve's outcome
    /// comes, without running one. Refuses (false) while busy; out of memory it throws
    /// std::bad_alloc and changes nothing.
    bool refuse(TextView message, Done done);

  private:
    void post(std::shared_ptr<SolveOutcome> outcome, std::shared_ptr<SolveOutcome> fallback);
    void finish(const std::shared_ptr<SolveOutcome>& outcome);

    SolveFunction solve_;
    Done done_;
    std::thread worker_;
    bool busy_ = false;
};

} // namespace tvime
