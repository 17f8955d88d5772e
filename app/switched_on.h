// A radio button's choice, acted on whatever made it: a click, the arrow keys, setChecked or an
// accessibility tool's toggle (which neither presses nor clicks). Switching the button on runs
// the action once; a click on the button that is already on runs it again, which re-applies
// the choice. Signals blocked while a page loads run nothing.
//
//   onSwitchedOn(ui->radioButton_trigger_batch_on, this, [this] { switchBatchMode(); });
#pragma once

#include <QAbstractButton>
#include <QObject>
#include <memory>
#include <utility>

template <typename Action>
void onSwitchedOn(QAbstractButton* button, QObject* context, Action action) {
    // Set by a switch-on inside a press-and-click, so that its click does not act twice.
    auto switchedOnByPress = std::make_shared<bool>(false);
    QObject::connect(button, &QAbstractButton::pressed, context,
                     [switchedOnByPress] { *switchedOnByPress = false; });
    QObject::connect(button, &QAbstractButton::toggled, context,
                     [switchedOnByPress, action](bool on) {
                         if (!on) return;
                         *switchedOnByPress = true;
                         action();
                     });
    QObject::connect(button, &QAbstractButton::clicked, context,
                     [switchedOnByPress, action = std::move(action)] {
                         if (!*switchedOnByPress) action();
                         *switchedOnByPress = false;
                     });
}
