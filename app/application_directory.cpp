/*
 * Returns the executable's directory unless another was set; the replacement is read and written
 * under one mutex, so tests can swap it from any thread.
 */
#include "app/application_directory.h"

#include <QFileInfo>
#include <mutex>

#include "platform/paths.h"

namespace {

std::mutex replacementMutex;
QString replacement;

}  // namespace

QString applicationDirectory() {
    {
        std::lock_guard<std::mutex> lock(replacementMutex);
        if (!replacement.isEmpty()) return replacement;
    }
    // The lock is already released before the platform is asked.
    return QFileInfo(QString::fromStdString(platform::executable_path())).absolutePath();
}

void setApplicationDirectory(const QString& path) {
    std::lock_guard<std::mutex> lock(replacementMutex);
    replacement = path;
}
