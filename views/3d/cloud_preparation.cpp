/*
 * Runs one buildBatchDisplay at a time on a std::thread and hands its result back to the GUI
 * thread. start cancels and joins any previous worker, makes a fresh WorkProgress and increments
 * generation. The worker stores an Outcome under outcomeLock and queues takeOutcome, which passes
 * it to end. end drops outcomes from a replaced build, joins the thread and emits failed,
 * cancelled or finished, with a failure taking precedence over a cancel.
 */
#include "views/3d/cloud_preparation.h"

#include <exception>

CloudPreparation::CloudPreparation(LinelaserClient& client, QObject* parent)
    : QObject(parent), client(client) {}

CloudPreparation::~CloudPreparation() { stopWorker(); }

void CloudPreparation::start(const BatchDisplayRequest& request) {
    // Joining here keeps a single worker alive. The old build's queued call may still arrive, but
    // end discards it by generation.
    stopWorker();
    progress = std::make_shared<WorkProgress>();
    const unsigned thisBuild = ++generation;
    // The worker holds its own shared_ptr to its progress, so the progress outlives a later reset
    // or replacement of the member.
    worker = std::thread([this, request, thisBuild, watched = progress] {
        // A display without data, which stays as it is when the build throws.
        HeightDisplay display{request.kind, nullptr};
        QString failure;
        try {
            display = buildBatchDisplay(client, request, *watched);
        } catch (const std::exception& error) {
            failure = QString::fromLocal8Bit(error.what());
        } catch (...) {
            failure = QStringLiteral("unknown error");
        }
        {
            std::lock_guard<std::mutex> hold(outcomeLock);
            outcome = Outcome{thisBuild, display, failure};
        }
        // Dropped with this object when it is destroyed first: its destructor joins this thread.
        QMetaObject::invokeMethod(this, "takeOutcome", Qt::QueuedConnection);
    });
}

void CloudPreparation::takeOutcome() {
    std::optional<Outcome> taken;
    {
        std::lock_guard<std::mutex> hold(outcomeLock);
        taken.swap(outcome);
    }
    // Empty when an earlier queued call has already taken the outcome.
    if (taken) end(taken->generation, taken->display, taken->failure);
}

void CloudPreparation::cancel() {
    if (progress) progress->cancel();
}

void CloudPreparation::stopWorker() {
    if (!worker.joinable()) return;
    progress->cancel();
    worker.join();
}

void CloudPreparation::end(unsigned thisBuild, const HeightDisplay& display,
                           const QString& failure) {
    if (thisBuild != generation) return;
    if (worker.joinable()) worker.join();
    // Read before the reset below drops the progress.
    const bool wasCancelled = progress->cancelled();
    progress.reset();
    if (!failure.isEmpty()) {
        emit failed(failure);
    } else if (wasCancelled) {
        emit cancelled();
    } else {
        emit finished(display);
    }
}
