// The laser power panel's cursor page: the ends of the feedback range. Both of its buttons lead
// back to the laser power panel; its fields are not stored anywhere.
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class FullViewLightABLineSettingWidget;
}

class FullViewLightABLineSettingWidget : public QWidget {
    Q_OBJECT

  public:
    explicit FullViewLightABLineSettingWidget(QWidget* parent = nullptr);
    ~FullViewLightABLineSettingWidget() override;

  signals:
    // Always 4: the laser power panel.
    void signal_clicked(int btnid);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    std::unique_ptr<Ui::FullViewLightABLineSettingWidget> ui;
};
