// The standard profile-processing page of the settings dialog: a reduced set of filter and
// reversal controls that write nothing, and the way to the advanced page.
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class OutLineSettingWidget;
}

class OutLineSettingWidget : public QWidget {
    Q_OBJECT

  public:
    // The settings dialog's page number of the advanced page.
    static constexpr int advancedPage = 5;

    explicit OutLineSettingWidget(QWidget* parent = nullptr);
    ~OutLineSettingWidget() override;

    // The page shows nothing of the sensor: there is nothing to load.
    void loadSettings() {}

  signals:
    // Asks the settings dialog for its page `btnid`.
    void signal_clicked(int btnid);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    std::unique_ptr<Ui::OutLineSettingWidget> ui;
};
