// A temporary directory that stands in for the executable's directory while it lives.
#pragma once

#include <QString>

#include "app/application_directory.h"
#include "support/temp_dir.h"

class temp_app_dir : public temp_dir {
  public:
    temp_app_dir() { setApplicationDirectory(qpath()); }
    ~temp_app_dir() { setApplicationDirectory(QString()); }

    QString qpath() const { return QString::fromStdString(path().string()); }
    // A path inside the directory.
    QString file(const QString& relative) const { return qpath() + '/' + relative; }
};
