/*
 * Reads the sensor's common measurement items once, when the dialog is built, and writes them back
 * only when OK is pressed. loadSettings and loadItems fill the controls with signals blocked, and
 * OK stays disabled if any item could not be read. initWindow then reads the two batch edge
 * registers into their boxes. The encoderTimeKnown and terminalTimeKnown flags track whether each
 * time box holds a sensor value or a user pick. applySettings skips a time box whose flag is
 * false.
 */
#include "settings/measurement_common_settings_dlg.h"

#include "ui_measurement_common_settings_dlg.h"

#include <array>
#include <cstdint>

#include "app/client/client_direction.h"
#include "app/client/client_registers.h"
#include "app/client/linelaser_client.h"
#include "app/notice_box.h"
#include "settings/input_time_texts.h"
#include "settings/settings_client.h"

namespace {

using clientDirection::read;
using clientDirection::write;
using namespace inputTimeTexts;

// The index of the consumption box that means normal power; every other index, including 0, is
// written as false.
constexpr int normalPowerIndex = 1;

using settingsClient::client;

// Selects the entry with exactly this text; false, with the box unchanged, when there is none.
bool selectText(QComboBox& box, const QString& text) {
    const int index = box.findText(text);
    if (index >= 0) box.setCurrentIndex(index);
    return index >= 0;
}

}  // namespace

MeasurementCommonSettingsDlg::MeasurementCommonSettingsDlg(QWidget* parent)
    : QDialog(parent), ui(new Ui::MeasurementCommonSettingsDlg) {
    ui->setupUi(this);
    // The user cannot change the power mode, but applySettings still writes back the mode that was
    // loaded.
    ui->comboBox_consumption->setEnabled(false);
    // The items are loaded before the edges and before the buttons are wired. The flags are set
    // only by the user's activated signal, never by loading.
    loadSettings();
    initWindow();
    connectButtons();
}

MeasurementCommonSettingsDlg::~MeasurementCommonSettingsDlg() = default;

void MeasurementCommonSettingsDlg::loadSettings() {
    // Setting the four value controls while loading emits none of their signals.
    blockControlSignals(true);
    const int result = loadItems();
    blockControlSignals(false);
    // A failed model or power read has already shown its own box, so the user then sees two boxes
    // in a row.
    if (result != 0) showNotice(this, tr("通信失败!"));
    // The form's defaults are no values of this sensor; writing them back would change it.
    ui->pushButton_ok->setEnabled(result == 0);
}

int MeasurementCommonSettingsDlg::loadItems() {
    LinelaserClient& sensor = client();
    int encoderNs = 0;
    // Each failed read returns at once. The controls not yet reached keep their form defaults, and
    // OK stays disabled.
    if (const int result = sensor.encoderMinInputTime(read, &encoderNs)) return result;
    // If the sensor's time matches no entry (for example 300 ns gives "300ns" and no entry has
    // that text), the box keeps its form entry and the flag stays false.
    encoderTimeKnown = selectText(*ui->comboBox_encoder, encoderTimeText(encoderNs));

    int terminalUs = 0;
    if (const int result = sensor.terminalMinInputTime(read, &terminalUs)) return result;
    terminalTimeKnown = selectText(*ui->comboBox_out_mintimes, terminalTimeText(terminalUs));

    int delayMs = 0;
    if (const int result = sensor.batchStartTimeout(read, &delayMs)) return result;
    ui->spinBox_batch_start_timeout->setValue(delayMs);

    double pitchMm = 0.0;
    if (const int result = sensor.xPitch(read, &pitchMm)) return result;
    ui->doubleSpinBox_xptich->setValue(pitchMm);

    QString model;
    // The head model is only read, with no direction argument, and is shown as text.
    if (const int result = sensor.headModel(&model)) {
        showNotice(this, tr("获取版本号失败!"));
        return result;
    }
    ui->label_model->setText(model);

    bool normalPower = false;
    if (const int result = sensor.powerConsumptionMode(read, &normalPower)) {
        showNotice(this, tr("获取功耗失败!"));
        return result;
    }
    // A reply of false selects index 0.
    ui->comboBox_consumption->setCurrentIndex(normalPower ? normalPowerIndex : 0);
    return 0;
}

void MeasurementCommonSettingsDlg::initWindow() {
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    ui->groupBox_3->hide();
    ui->groupBox_7->hide();
    // The edge reads come after loadSettings. A failure here shows no box and leaves OK enabled,
    // but the box shows no entry.
    loadEdge(clientRegisters::batchStartEdge, *ui->comboBox_batch_start_ns);
    loadEdge(clientRegisters::batchStopEdge, *ui->comboBox_batch_stop_ns);
}

void MeasurementCommonSettingsDlg::loadEdge(int reg, QComboBox& box) {
    std::uint32_t edge = 0;
    const int result = client().accessRegister(read, reg, &edge);
    // A failed read leaves 0, which is the falling edge: show nothing rather than that.
    const bool known = result == 0 && edge < static_cast<std::uint32_t>(box.count());
    box.setCurrentIndex(known ? static_cast<int>(edge) : -1);
}

void MeasurementCommonSettingsDlg::connectButtons() {
    // The dialog closes after applySettings whether or not a write failed; the failure box has
    // been shown by then.
    connect(ui->pushButton_ok, &QPushButton::clicked, this, [this] {
        applySettings();
        close();
    });
    connect(ui->pushButton_close, &QPushButton::clicked, this, &QDialog::close);
    // A box whose loaded time is none of its entries is written once the user picks one.
    connect(ui->comboBox_encoder, QOverload<int>::of(&QComboBox::activated), this,
            [this] { encoderTimeKnown = true; });
    connect(ui->comboBox_out_mintimes, QOverload<int>::of(&QComboBox::activated), this,
            [this] { terminalTimeKnown = true; });
}

void MeasurementCommonSettingsDlg::applySettings() {
    LinelaserClient& sensor = client();
    if (encoderTimeKnown) {
        // The entry text is turned back into nanoseconds: "1us" becomes 1000.
        int ns = encoderTimeOfText(ui->comboBox_encoder->currentText());
        if (!written(sensor.encoderMinInputTime(write, &ns), tr("通信失败!"))) return;
    }
    if (terminalTimeKnown) {
        int us = terminalTimeOfText(ui->comboBox_out_mintimes->currentText());
        if (!written(sensor.terminalMinInputTime(write, &us), tr("通信失败!"))) return;
    }
    double pitchMm = ui->doubleSpinBox_xptich->value();
    // The pitch and start delay are always written, with whatever the spin boxes hold.
    if (!written(sensor.xPitch(write, &pitchMm), tr("通信失败!"))) return;
    int delayMs = ui->spinBox_batch_start_timeout->value();
    if (!written(sensor.batchStartTimeout(write, &delayMs), tr("通信失败!"))) return;
    bool normalPower = ui->comboBox_consumption->currentIndex() == normalPowerIndex;
    if (!written(sensor.powerConsumptionMode(write, &normalPower), tr("设置功耗失败!"))) return;
    // A failed start-edge write ends the pass before the stop edge is written.
    if (!writeEdge(clientRegisters::batchStartEdge, *ui->comboBox_batch_start_ns)) return;
    writeEdge(clientRegisters::batchStopEdge, *ui->comboBox_batch_stop_ns);
}

bool MeasurementCommonSettingsDlg::writeEdge(int reg, const QComboBox& box) {
    if (box.currentIndex() < 0) return true;  // neither loaded nor picked
    // The entry's index is the register value, the reverse of loadEdge.
    auto edge = static_cast<std::uint32_t>(box.currentIndex());
    return written(client().accessRegister(write, reg, &edge), tr("设置失败!"));
}

// Shows the given message only for a non-zero result; the result passes through unchanged as a
// bool.
bool MeasurementCommonSettingsDlg::written(int result, const QString& message) {
    if (result != 0) showNotice(this, message);
    return result == 0;
}

void MeasurementCommonSettingsDlg::blockControlSignals(bool block) {
    const std::array<QObject*, 4> controls = {ui->comboBox_encoder, ui->comboBox_out_mintimes,
                                              ui->doubleSpinBox_xptich,
                                              ui->spinBox_batch_start_timeout};
    // The consumption box and the edge boxes are not in this list, so their signals stay live
    // while loading.
    for (QObject* control : controls) control->blockSignals(block);
}
