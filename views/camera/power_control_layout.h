// Which value controls the laser power panel shows in each power control mode: AUTO sets
// nothing by hand, MANUAL takes upper and lower limits, LOCK one fixed value.
#pragma once

#include <QString>

struct PowerControlLayout {
    bool upperShown;     // the power and exposure upper limits (LOCK: the fixed values)
    bool lowerShown;     // the lower limits with their labels
    QString upperLabel;  // the label beside both upper controls
};

// Modes other than AUTO (0) and MANUAL (1) are LOCK.
PowerControlLayout powerControlLayout(int mode);
