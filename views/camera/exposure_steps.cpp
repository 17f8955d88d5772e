#include "views/camera/exposure_steps.h"

namespace exposureSteps {

// Converts exposure steps to text and back; for example "2ms" becomes "2000", so 2000.
QString stepText(int us) { return QStringLiteral("%1us").arg(us); }

int microsecondsOfText(QString text) {
    text.remove(QStringLiteral("us"));
    text.replace(QStringLiteral("ms"), QStringLiteral("000"));
    return text.toInt();
}

}  // namespace exposureSteps
