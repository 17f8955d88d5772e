/*
 * Keeps the trigger page's controls and the sensor in step: each control's change signal or radio
 * switch-on writes one setting through the shared client, and a non-zero result brings up the
 * failure notice. A load reads every setting in order with the controls' signals blocked, so
 * showing a value writes nothing, then refreshes the maximum rate and the sampling list. The batch
 * switch stops acquisition, writes the batch state, enables or disables the dependent controls and
 * resumes only on success. The synchronisation radio buttons form three exclusive pairs. A chosen
 * mode is shown, written, and followed by a sampling list refill.
 */
#include "settings/tigger_setting_widget.h"

#include "ui_tigger_setting_widget.h"

#include <QButtonGroup>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <vector>

#include "app/client/client_direction.h"
#include "app/client/linelaser_client.h"
#include "app/notice_box.h"
#include "app/switched_on.h"
#include "settings/encoder_supper_dialog.h"
#include "settings/sampling_choices.h"
#include "settings/settings_client.h"

namespace {

using clientDirection::read;
using clientDirection::write;

// The settings dialog's left page that shows the batches' gray image.
constexpr int grayImagePage = 4;
// Index of the continuous entry in the trigger method box; any other index shows the trigger
// method group.
constexpr int continuousTrigger = 0;
// Indices in the batch view box; luminanceView sends the left pages to the gray image.
constexpr int profileView = 0;
constexpr int luminanceView = 1;
// Index in the batch model box that writes luminance on; any other index writes it off.
constexpr int profileAndLuminance = 1;

using settingsClient::client;

}  // namespace

TiggerSettingWidget::TiggerSettingWidget(QWidget* parent)
    : QWidget(parent), ui(new Ui::TiggerSettingWidget) {
    ui->setupUi(this);
    using namespace syncModeButtons;
    // The order matters: syncButtons is indexed by syncModeButtons' Button values, and
    // modeOfButton maps each index to a mode.
    syncButtons = {ui->radioButton_async_off,          ui->radioButton_async_on,
                   ui->radioButton_async_server,       ui->radioButton_async_client,
                   ui->radioButton_async_client_alter, ui->radioButton_async_client_sync};
    // Each value names the first button of a pair; the group holds it and the next button, so each
    // pair is exclusive on its own and independent of the other pairs.
    for (int first : {off, server, alternate}) {
        auto* pair = new QButtonGroup(this);
        pair->addButton(syncButtons[first]);
        pair->addButton(syncButtons[first + 1]);
        // A starting state, not a choice: nothing is written.
        const QSignalBlocker quiet(syncButtons[first]);
        syncButtons[first]->setChecked(true);
    }
    // Kept hidden, though its signals are still blocked during a load.
    ui->comboBox_async_func_en->hide();
    connectRadioButtons();
}

void TiggerSettingWidget::connectRadioButtons() {
    using Switch = int (LinelaserClient::*)(int, bool*);
    // The client's setters take a direction and a pointer, so the lambda passes the address of its
    // own copy of on.
    const auto writeSwitch = [this](Switch access, bool on) {
        report((client().*access)(write, &on));
    };
    const struct {
        QRadioButton* button;
        Switch access;
        bool on;
    } switches[] = {
        {ui->radioButton_trigger_encoder_interval_on, &LinelaserClient::encoderIntervalOn, true},
        {ui->radioButton_trigger_encoder_interval_off, &LinelaserClient::encoderIntervalOn, false},
        {ui->radioButton_trigger_yinterval_on, &LinelaserClient::yIntervalOn, true},
        {ui->radioButton_trigger_yinterval_off, &LinelaserClient::yIntervalOn, false},
    };
    // Each lambda captures its table entry by value, so it stays valid after the local array is
    // gone.
    for (const auto& s : switches)
        onSwitchedOn(s.button, this, [=] { writeSwitch(s.access, s.on); });
    // Both batch buttons share one handler, which reads the off button to decide the new state.
    for (QRadioButton* batch :
         {ui->radioButton_trigger_batch_on, ui->radioButton_trigger_batch_off})
        onSwitchedOn(batch, this, [this] { switchBatchMode(); });
    // The mode for each button is computed once here and captured, so a switch-on only applies it.
    for (int b = 0; b < syncModeButtons::count; ++b) {
        const char mode = syncModeButtons::modeOfButton(static_cast<syncModeButtons::Button>(b));
        onSwitchedOn(syncButtons[b], this, [this, mode] { applySyncMode(mode); });
    }
}

TiggerSettingWidget::~TiggerSettingWidget() = default;

void TiggerSettingWidget::refresh() {
    loadSettings();
    // With keyboard tracking off, a spin box emits valueChanged only on Enter or focus loss, so
    // typing a number does not write each partial value to the sensor.
    ui->spinBox_trigger_batch_size->setKeyboardTracking(false);
    ui->spinBox_trigger_encoder_interval->setKeyboardTracking(false);
}

// Both pointers may stay null; onBatchViewChanged checks each before use.
void TiggerSettingWidget::setBatchControls(QWidget* button) { startBatchButton = button; }

void TiggerSettingWidget::setLeftPages(QStackedWidget* pages) { leftPages = pages; }

// If the index changes, the view box's slot runs onBatchViewChanged(false).
void TiggerSettingWidget::resetBatchView() { ui->comboBox_bacthView->setCurrentIndex(profileView); }

void TiggerSettingWidget::loadSettings() {
    blockControlSignals(true);
    const int result = readSettings();
    // Unblocked before report, so the failure notice comes with the controls live again; after a
    // failure only the steps before it show sensor values.
    blockControlSignals(false);
    report(result);
}

int TiggerSettingWidget::readSettings() {
    LinelaserClient& sensor = client();
    int method = 0;
    // Each step returns on its first non-zero result, leaving later controls as they were.
    if (const int result = sensor.triggerMethod(read, &method)) return result;
    showTriggerMethod(method);
    int encoderMode = 0;
    if (const int result = sensor.encoderMode(read, &encoderMode)) return result;
    ui->comboBox_trigger_encoder_mode->setCurrentIndex(encoderMode);
    bool on = false;
    if (const int result = sensor.encoderIntervalOn(read, &on)) return result;
    (on ? ui->radioButton_trigger_encoder_interval_on
        : ui->radioButton_trigger_encoder_interval_off)
        ->setChecked(true);
    int interval = 0;
    if (const int result = sensor.encoderInterval(read, &interval)) return result;
    ui->spinBox_trigger_encoder_interval->setValue(interval);
    if (const int result = sensor.yIntervalOn(read, &on)) return result;
    (on ? ui->radioButton_trigger_yinterval_on : ui->radioButton_trigger_yinterval_off)
        ->setChecked(true);
    double yInterval = 0;
    if (const int result = sensor.yInterval(read, &yInterval)) return result;
    ui->doubleSpinBox_trigger_yinterval->setValue(yInterval);

    bool batchOn = false;
    if (const int result = sensor.batchOn(read, &batchOn)) return result;
    // This emits signal_trigger_batch even during a load, because only the listed controls'
    // signals are blocked, not this widget's. It reads the trigger method index, so the method
    // must be shown first.
    updateBatchState(batchOn);
    // Applies the batch state the sensor reports once more, with everything it sets up.
    if (const int result = sensor.batchOn(write, &batchOn)) return result;
    int batchSize = 0;
    if (const int result = sensor.batchSize(read, &batchSize)) return result;
    ui->spinBox_trigger_batch_size->setValue(batchSize);
    bool luminance = false;
    if (const int result = sensor.batchModel(read, &luminance)) return result;
    ui->comboBox_batchModel->setCurrentIndex(luminance ? profileAndLuminance : 0);
    // Set again here because updateBatchState ran before the batch model box held the sensor's
    // value.
    ui->comboBox_bacthView->setEnabled(luminance && batchOn);

    int syncMode = 0;
    if (const int result = sensor.syncMode(read, &syncMode)) return result;
    // Modes 4 and 5 are the kit's master/slave modes, which the page does not offer; writing
    // them back as 0 would undo a setup made elsewhere.
    const int lowByte = syncMode & 0xFF;
    if (lowByte <= syncModeButtons::highestMode)
        applySyncMode(static_cast<char>(lowByte));
    else
        showSyncMode(lowByte);
    showMaximumRate(sensor.realMaxHz());
    // Read failures here leave the list unchanged and do not fail the load.
    fillSamplingPeriods();
    return 0;
}

// Continuous hides the trigger method group; any other index shows and enables it.
void TiggerSettingWidget::showTriggerMethod(int index) {
    ui->comboBox_trigger_method->setCurrentIndex(index);
    ui->groupBox_trigger_method_3->setVisible(index != continuousTrigger);
    if (index != continuousTrigger) ui->groupBox_trigger_method_3->setEnabled(true);
}

// Enables the batch-only controls with the state and resets the view to profiles. It checks the
// matching batch button and enables the synchronisation buttons only in batch mode.
void TiggerSettingWidget::updateBatchState(bool on) {
    ui->spinBox_trigger_batch_size->setEnabled(on);
    ui->comboBox_trigger_method->setEnabled(on);
    ui->groupBox_trigger_method_3->setEnabled(on && ui->comboBox_trigger_method->currentIndex() !=
                                                        continuousTrigger);
    ui->comboBox_batchModel->setEnabled(on);
    ui->comboBox_bacthView->setEnabled(on && ui->comboBox_batchModel->currentIndex() ==
                                                 profileAndLuminance);
    // The load and the batch switch block the view box's signals around this, so this reset writes
    // nothing and switches no pages there.
    ui->comboBox_bacthView->setCurrentIndex(profileView);
    (on ? ui->radioButton_trigger_batch_on : ui->radioButton_trigger_batch_off)->setChecked(true);
    for (QRadioButton* button : syncButtons) button->setEnabled(on);
    emit signal_trigger_batch(on);
}

// The luminance view shows the gray image page and enables the start-batch button, each only if it
// was set. The profile view reapplies batch mode unless batch is off, which also emits
// signal_trigger_batch(true).
void TiggerSettingWidget::onBatchViewChanged(bool luminance) {
    if (luminance) {
        if (leftPages) leftPages->setCurrentIndex(grayImagePage);
        if (startBatchButton) startBatchButton->setEnabled(true);
        return;
    }
    if (!ui->radioButton_trigger_batch_off->isChecked()) updateBatchState(true);
}

void TiggerSettingWidget::fillSamplingPeriods() {
    std::vector<int> rates;
    // If either read fails, the list stays as it was and no notice is shown.
    if (client().samplingFrequencies(&rates) != 0) return;
    int current = 0;
    if (client().samplingPeriod(read, &current) != 0) return;
    QComboBox* box = ui->comboBox_sampling_period;
    // Blocked so that clearing and refilling does not run the sampling slot and write a period
    // back.
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItems(samplingChoices::entries(rates));
    box->setCurrentIndex(samplingChoices::selectedEntry(rates, current));
}

void TiggerSettingWidget::showMaximumRate(int hz) {
    // Kept so a language change can rebuild the label in the new language; -1 means nothing has
    // been shown yet.
    maximumRateShown = hz;
    ui->label_sampling_period1->setText(tr("%1 帧(HZ)").arg(hz));
}

void TiggerSettingWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        if (maximumRateShown >= 0) showMaximumRate(maximumRateShown);
        QComboBox* rates = ui->comboBox_sampling_period;
        // The list is filled in code, so its last entry, the maximum entry, is set again.
        // writeSamplingChoice recognises that entry by comparing it with maximumEntry(), so the
        // text must follow the language.
        if (rates->count() > 0)
            rates->setItemText(rates->count() - 1, samplingChoices::maximumEntry());
    }
    QWidget::changeEvent(event);
}

void TiggerSettingWidget::showSyncMode(int mode) {
    using namespace syncModeButtons;
    for (int b = 0; b < count; ++b) {
        QRadioButton* button = syncButtons[b];
        // Blocked so that showing a mode does not run applySyncMode again; a partner unchecked by
        // its group only switches off, which starts no handler.
        const QSignalBlocker blocker(button);
        if (checked(mode, static_cast<Button>(b))) button->setChecked(true);
        button->setVisible(visible(mode, static_cast<Button>(b)));
    }
}

void TiggerSettingWidget::applySyncMode(char mode) {
    // The value written is the value shown; the sampling list is re-read only after the sensor
    // accepts it.
    int shown = syncModeButtons::shownMode(mode);
    showSyncMode(shown);
    if (report(client().syncMode(write, &shown))) fillSamplingPeriods();
}

void TiggerSettingWidget::blockControlSignals(bool block) {
    // The size must equal the number of controls listed, since any extra slot would be null and
    // dereferenced below.
    const std::array<QObject*, 15> controls = {ui->comboBox_trigger_method,
                                               ui->comboBox_trigger_encoder_mode,
                                               ui->radioButton_trigger_encoder_interval_off,
                                               ui->radioButton_trigger_encoder_interval_on,
                                               ui->spinBox_trigger_encoder_interval,
                                               ui->comboBox_sampling_period,
                                               ui->radioButton_trigger_yinterval_off,
                                               ui->radioButton_trigger_yinterval_on,
                                               ui->doubleSpinBox_trigger_yinterval,
                                               ui->radioButton_trigger_batch_off,
                                               ui->radioButton_trigger_batch_on,
                                               ui->spinBox_trigger_batch_size,
                                               ui->comboBox_batchModel,
                                               ui->comboBox_bacthView,
                                               ui->comboBox_async_func_en};
    for (QObject* control : controls) control->blockSignals(block);
}

void TiggerSettingWidget::switchBatchMode() {
    LinelaserClient& sensor = client();
    // Acquisition is stopped before the batch state is written.
    sensor.stopAcquisition();
    // Read from the off button because the handler runs after the check has moved to the button
    // just switched on.
    bool on = !ui->radioButton_trigger_batch_off->isChecked();
    int result = 0;
    {
        // updateBatchState resets the view box; blocking keeps that from reaching the boxes' slots
        // and writing or switching pages.
        const QSignalBlocker model(ui->comboBox_batchModel);
        const QSignalBlocker view(ui->comboBox_bacthView);
        result = sensor.batchOn(write, &on);
        if (result == 0) updateBatchState(on);
    }
    // After a failure acquisition stays stopped: the sensor's mode is not known.
    if (!report(result)) return;
    sensor.resumeAcquisition();
}

void TiggerSettingWidget::writeSamplingChoice() {
    const QString text = ui->comboBox_sampling_period->currentText();
    if (text.isEmpty()) return;
    // The maximum entry writes the sensor's realMaxHz; any other entry is converted by rateOfText.
    int hz = text == samplingChoices::maximumEntry() ? client().realMaxHz()
                                                     : samplingChoices::rateOfText(text);
    // A rate of 0 is never written; the failure notice is shown instead.
    if (hz == 0) {
        showFailure();
        return;
    }
    report(client().samplingPeriod(write, &hz));
}

void TiggerSettingWidget::showFailure() { showNotice(this, tr("通信失败!")); }

bool TiggerSettingWidget::report(int result) {
    if (result != 0) showFailure();
    return result == 0;
}

void TiggerSettingWidget::on_comboBox_trigger_method_currentIndexChanged(int index) {
    int method = index;
    // The group's visibility follows only after the sensor accepts the method.
    if (report(client().triggerMethod(write, &method))) showTriggerMethod(index);
}

void TiggerSettingWidget::on_comboBox_trigger_encoder_mode_currentIndexChanged(int index) {
    report(client().encoderMode(write, &index));
}

void TiggerSettingWidget::on_spinBox_trigger_encoder_interval_valueChanged(int) {
    int interval = ui->spinBox_trigger_encoder_interval->value();
    report(client().encoderInterval(write, &interval));
}

void TiggerSettingWidget::on_doubleSpinBox_trigger_yinterval_valueChanged(double val) {
    report(client().yInterval(write, &val));
}

void TiggerSettingWidget::on_comboBox_batchModel_currentIndexChanged(int index) {
    bool luminance = index == profileAndLuminance;
    // On success the view box is enabled only for profile and luminance.
    if (report(client().batchModel(write, &luminance)))
        ui->comboBox_bacthView->setEnabled(luminance);
}

void TiggerSettingWidget::on_comboBox_bacthView_currentIndexChanged(int index) {
    onBatchViewChanged(index == luminanceView);
}

void TiggerSettingWidget::on_spinBox_trigger_batch_size_valueChanged(int val) {
    // Each accepted size emits signal_trigger_batch(true).
    if (report(client().batchSize(write, &val))) emit signal_trigger_batch(true);
}

void TiggerSettingWidget::on_pushButton_encoder_supper_clicked() {
    EncoderSupperDialog dialog(this);
    // Modal: exec returns when the dialog closes.
    dialog.exec();
}

void TiggerSettingWidget::on_comboBox_sampling_period_currentIndexChanged(int) {
    writeSamplingChoice();
}
