/*
 * Turns mouse drags, wheel turns and button steps into the tilt, turn, shift and field of view of
 * the profile view, and builds the projection, view and model matrices from them. press sets a
 * drag flag and arms the first move, move feeds each later pointer step through takeStep, and
 * release ends the drag. The tilt about X is clamped after every change to it, while the turn
 * about Z has no bound.
 */
#include "views/3d/profile_view_camera.h"

#include <QVector3D>
#include <algorithm>

namespace {

// Degrees per pixel of drag: a drag of 10 pixels to the right turns the model 3 degrees about Z.
constexpr float rotationPerPixel = 0.3f;
constexpr float panPerPixel = 0.05f;
constexpr float buttonStep = 5.0f;
constexpr int wheelNotch = 120;
constexpr float narrowestView = 1.0f;
constexpr float widestView = 120.0f;
constexpr float nearPlane = 1.0f;
constexpr float farPlane = 100.0f;

}  // namespace

QPoint ProfileViewCamera::lastPosition;

void ProfileViewCamera::reset() {
    rotationX_ = initialRotationX;
    rotationZ_ = initialRotationZ;
    panX_ = 0.0f;
    panY_ = 0.0f;
    fieldOfView_ = initialFieldOfView;
}

void ProfileViewCamera::press(Qt::MouseButton button) {
    if (button == Qt::LeftButton) {
        firstMove_ = true;
        rotating_ = true;
    } else if (button == Qt::MiddleButton) {
        firstMove_ = true;
        panning_ = true;
    }
}

void ProfileViewCamera::release(Qt::MouseButton button) {
    if (button == Qt::LeftButton)
        rotating_ = false;
    else if (button == Qt::MiddleButton)
        panning_ = false;
}

bool ProfileViewCamera::takeStep(QPoint position, QPoint* step) {
    if (firstMove_) {
        lastPosition = position;
        firstMove_ = false;
        return false;
    }
    *step = position - lastPosition;
    lastPosition = position;
    return true;
}

void ProfileViewCamera::move(QPoint position) {
    QPoint step;
    // With both buttons held, rotation wins and the pan waits until the left button is released.
    if (rotating_) {
        if (!takeStep(position, &step)) return;
        rotationX_ += rotationPerPixel * step.y();
        rotationZ_ += rotationPerPixel * step.x();
        clampRotationX();
    } else if (panning_) {
        if (!takeStep(position, &step)) return;
        panX_ += panPerPixel * step.x();
        // Screen y grows downward, so dragging up (negative step) raises the model.
        panY_ -= panPerPixel * step.y();
    }
}

void ProfileViewCamera::wheel(int angleDelta) {
    // Integer division drops partial notches: a delta of 60 changes nothing, and 240 narrows the
    // view by 2 degrees (zooming in), down to 1 degree at most.
    fieldOfView_ = std::clamp(fieldOfView_ - static_cast<float>(angleDelta / wheelNotch),
                              narrowestView, widestView);
}

void ProfileViewCamera::decreaseRotationX() {
    rotationX_ -= buttonStep;
    clampRotationX();
}

void ProfileViewCamera::increaseRotationX() {
    rotationX_ += buttonStep;
    clampRotationX();
}

// The turn about Z is not wrapped, so it can grow past 360 in either direction.
void ProfileViewCamera::increaseRotationZ() { rotationZ_ += buttonStep; }

void ProfileViewCamera::decreaseRotationZ() { rotationZ_ -= buttonStep; }

void ProfileViewCamera::clampRotationX() {
    rotationX_ = std::clamp(rotationX_, lowestRotationX, highestRotationX);
}

QMatrix4x4 ProfileViewCamera::projection(float aspectRatio) const {
    QMatrix4x4 matrix;
    matrix.perspective(fieldOfView_, aspectRatio, nearPlane, farPlane);
    return matrix;
}

QMatrix4x4 ProfileViewCamera::view() const {
    QMatrix4x4 matrix;
    // A fixed eye below and in front of the origin, looking at it with Y as up; only the model
    // matrix moves the scene.
    matrix.lookAt(QVector3D(0, -15, 15), QVector3D(0, 0, 0), QVector3D(0, 1, 0));
    return matrix;
}

QMatrix4x4 ProfileViewCamera::model() const {
    QMatrix4x4 matrix;
    // Qt post-multiplies, so a vertex is turned about Z first, then tilted about X, then shifted
    // by the pan.
    matrix.translate(panX_, panY_, 0.0f);
    matrix.rotate(rotationX_, 1.0f, 0.0f, 0.0f);
    matrix.rotate(rotationZ_, 0.0f, 0.0f, 1.0f);
    return matrix;
}
