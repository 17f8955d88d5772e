// Builds the 3D window's display of the client's batch on a worker thread, one build at a time:
// its progress for the wait dialog, its cancel, and its result handed back on the GUI thread.
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "views/3d/batch_display.h"
#include "views/3d/height_display.h"
#include "views/3d/work_progress.h"

class LinelaserClient;

class CloudPreparation : public QObject {
    Q_OBJECT

  public:
    explicit CloudPreparation(LinelaserClient& client, QObject* parent = nullptr);
    // Cancels a running build and waits for its thread.
    ~CloudPreparation() override;

    // Starts building `request` (GUI thread); a build still running is cancelled first, and its
    // result never comes.
    void start(const BatchDisplayRequest& request);
    // Asks the running build to stop; `cancelled` follows once its thread has ended.
    void cancel();
    bool running() const { return worker.joinable(); }
    // How far the running build has come, 0 to WorkProgress::whole.
    int done() const { return progress ? progress->done() : 0; }

  signals:
    // Exactly one of these ends each build, on the GUI thread, after its thread has ended. A
    // display without data had nothing to show.
    void finished(const HeightDisplay& display);
    void cancelled();
    // The build threw (out of memory, for instance); `what` says why.
    void failed(const QString& what);

  private:
    // What a build's thread hands to the GUI thread.
    struct Outcome {
        unsigned generation;
        HeightDisplay display;
        QString failure;
    };

    // Takes the outcome the worker left, on the GUI thread.
    Q_INVOKABLE void takeOutcome();
    // The build's end, on the GUI thread; ignored when a later start has replaced the build.
    void end(unsigned generation, const HeightDisplay& display, const QString& failure);
    void stopWorker();

    LinelaserClient& client;
    std::shared_ptr<WorkProgress> progress;
    std::thread worker;
    unsigned generation = 0;
    // The hand-over goes through this mutex rather than through the queued call's arguments,
    // whose passing between threads race checkers cannot see inside Qt.
    std::mutex outcomeLock;
    std::optional<Outcome> outcome;
};
