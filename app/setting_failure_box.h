// How a settings page tells the user that the sensor did not take or give a setting.
#pragma once

class QString;
class QWidget;

// A modal question box on the page, titled "提示", with Ok only; nothing depends on the answer.
// The caller passes the text translated in its own context.
void showSettingFailure(QWidget* page, const QString& text);
