// The outlier test's height tolerance that suits a sensor head, found from its model text.
#pragma once

#include <QString>

// The tolerance (mm) of the first model code, in table order, that occurs anywhere in
// modelText (case-sensitive); 0.02 when none does.
double modelTolerance(const QString& modelText);
