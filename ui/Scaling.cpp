// Layout scaling: values of a 640 x 429 reference screen to pixels and back.
#include "ui/Ui.h"

void computeScaleFactors() {
    gApp.horizontalFactor = GetSystemMetrics(SM_CXFULLSCREEN) * 0.0015625;
    gApp.verticalFactor = GetSystemMetrics(SM_CYFULLSCREEN) * 0.002331002331002331;
}

namespace {
int scaleBy(double factor, int value) {
    return factor == 1.0 ? value : static_cast<int>(value * factor);
}
}  // namespace

int scaleX(int value) { return scaleBy(gApp.horizontalFactor, value); }
int scaleY(int value) { return scaleBy(gApp.verticalFactor, value); }

int unscaleY(int value) {
    if (gApp.verticalFactor == 1.0) return value;
    return static_cast<int>((value + 0.5) / gApp.verticalFactor);
}
