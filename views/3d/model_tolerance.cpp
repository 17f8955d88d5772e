/*
 * Picks a height tolerance by searching a fixed table of model codes for the first one found
 * inside the model text.
 */
#include "views/3d/model_tolerance.h"

namespace {

struct ModelCode {
    const char* code;
    double tolerance;  // mm
};

// Heads with a wider measuring range see coarser noise.
constexpr ModelCode modelCodes[] = {
    {"LP0512", 0.01}, {"LP1024", 0.02}, {"LP2048", 0.05},
    {"LP4096", 0.12}, {"LW8000", 0.25}, {"LW16K", 1.0},
};

constexpr double unknownModelTolerance = 0.02;

}  // namespace

double modelTolerance(const QString& modelText) {
    // Text such as "XLP2048A" contains "LP2048" and yields 0.05.
    for (const ModelCode& model : modelCodes) {
        if (modelText.contains(QLatin1String(model.code), Qt::CaseSensitive))
            return model.tolerance;
    }
    return unknownModelTolerance;
}
