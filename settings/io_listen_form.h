// The IO page of the settings dialog: the measure-start, measure-stop and A, B, Z inputs as
// green (active) or red indicators, the encoder value and the batch count, repainted from the
// client's IO record while the monitor runs. The client's IO-status thread does the polling.
#pragma once

#include <QTimer>
#include <QWidget>
#include <memory>

struct IoStatus;

namespace Ui {
class IOListenForm;
}

class IOListenForm : public QWidget {
    Q_OBJECT

  public:
    // The client polls every 100 ms; refreshing twice as often shows each poll without
    // spinning the event loop.
    static constexpr int refreshIntervalMs = 50;
    static const QString activeStyle;
    static const QString inactiveStyle;

    explicit IOListenForm(QWidget* parent = nullptr);
    ~IOListenForm() override;

    void startMonitor();
    void stopMonitor();

  public slots:
    // Shows a snapshot of the client's IO record.
    void slot_OnTimmerTask();

  private slots:
    void on_pushButton_encoder_copy_clicked();
    void on_pushButton_resetall_clicked();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void showStatus(const IoStatus& status);

    std::unique_ptr<Ui::IOListenForm> ui;
    QTimer timer;
};
