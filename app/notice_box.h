// How a page or dialog tells the user what became of a transfer with the sensor (mostly that
// the sensor did not take or give a value).
#pragma once

class QString;
class QWidget;

// A modal question box on `owner`, titled "提示" in the interface language, with Ok only; nothing
// depends on the answer.
// The caller passes the text translated in its own context.
void showNotice(QWidget* owner, const QString& text);
