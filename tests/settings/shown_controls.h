// What a page's named controls show, as one text per control, so that a test can compare a
// page before and after a step or check a few controls by name.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QString>
#include <QWidget>
#include <map>

using shown_state = std::map<QString, QString>;

inline QString enabled_mark(const QWidget& control) {
    return control.isEnabled() ? QString() : QStringLiteral(" (disabled)");
}

inline shown_state shown_controls(const QWidget& page) {
    shown_state shown;
    for (const QComboBox* box : page.findChildren<QComboBox*>())
        shown[box->objectName()] = box->currentText() + enabled_mark(*box);
    for (const QSpinBox* spin : page.findChildren<QSpinBox*>())
        shown[spin->objectName()] = QString::number(spin->value()) + enabled_mark(*spin);
    for (const QLineEdit* edit : page.findChildren<QLineEdit*>()) {
        if (edit->objectName().isEmpty()) continue;  // a group box's focus sink
        shown[edit->objectName()] = edit->text() + enabled_mark(*edit);
    }
    for (const QAbstractButton* button : page.findChildren<QAbstractButton*>()) {
        if (button->objectName().isEmpty()) continue;  // a tab bar's scroll buttons
        const QString state = !button->isCheckable() ? QStringLiteral("button")
                              : button->isChecked()  ? QStringLiteral("checked")
                                                     : QStringLiteral("unchecked");
        shown[button->objectName()] = state + enabled_mark(*button);
    }
    return shown;
}
