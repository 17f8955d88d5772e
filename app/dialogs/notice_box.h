// The short notice of the shell's dialogs.
#pragma once

#include <QString>

class QWidget;

// A question box over the dialog with the title "提示" and the already translated text, whose
// single Ok button is also the default; returns when the user has closed it.
void showNotice(QWidget* dialog, const QString& text);
