// The height view's export button: asks for the file, remembers it, shows the wait indicator
// and starts the export worker; the view's tick closes the indicator once the worker is done.
// One export at a time: the button does nothing while one runs.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

class LinelaserClient;
class QWidget;
class WaitLoadingDialog;

class HeightExportControl {
  public:
    HeightExportControl(QWidget* owner, LinelaserClient& client);
    ~HeightExportControl();
    HeightExportControl(const HeightExportControl&) = delete;
    HeightExportControl& operator=(const HeightExportControl&) = delete;

    // The export button's work (GUI thread).
    void start();
    // The tick's step: closes a finished export's indicator and tells of a failed save.
    void closeIfFinished();
    // An export was started and its indicator is not closed yet.
    bool running() const { return waitDialog != nullptr; }
    WaitLoadingDialog* indicator() const { return waitDialog; }

    // Tests slow the worker down here, between its copy of the batch and the save.
    std::function<void()> beforeSave;

  private:
    QWidget* owner;
    LinelaserClient& client;
    WaitLoadingDialog* waitDialog = nullptr;
    // Shared with the worker, which may outlive the view.
    std::shared_ptr<std::atomic<bool>> exportFinished;
    std::shared_ptr<std::atomic<bool>> exportFailed;
};
