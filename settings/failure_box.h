// The box a settings page shows when the sensor did not take or give a value.
#pragma once

#include <QString>

class QWidget;

// A question box over the page with the title "提示", the text (translated by the page, in its
// own context) and an Ok button only; returns when the user has closed it.
void showFailureBox(QWidget* page, const QString& text);
