// The camera of the OpenGL profile view: a perspective from a fixed eye onto a model that the
// left mouse button turns, the middle button shifts and the wheel zooms, with the limits that
// keep the scene upright enough to read.
#pragma once

#include <QMatrix4x4>
#include <QPoint>

class ProfileViewCamera {
  public:
    static constexpr float initialRotationX = 46.19f;
    static constexpr float initialRotationZ = 360.13f;
    static constexpr float initialFieldOfView = 45.0f;
    static constexpr float lowestRotationX = -160.0f;
    static constexpr float highestRotationX = 60.0f;

    void reset();

    // A button goes down or up: the left one rotates, the middle one pans.
    void press(Qt::MouseButton button);
    void release(Qt::MouseButton button);
    // The pointer moved while a drag may be in progress; the first move of a drag only
    // records where it starts.
    void move(QPoint position);
    // Wheel turn in eighths of a degree (120 a notch): one degree of field of view a notch.
    void wheel(int angleDelta);

    void decreaseRotationX();
    void increaseRotationX();
    void increaseRotationZ();
    void decreaseRotationZ();

    QMatrix4x4 projection(float aspectRatio) const;
    QMatrix4x4 view() const;
    QMatrix4x4 model() const;

    float rotationX() const { return rotationX_; }
    float rotationZ() const { return rotationZ_; }
    float panX() const { return panX_; }
    float panY() const { return panY_; }
    float fieldOfView() const { return fieldOfView_; }
    bool rotating() const { return rotating_; }
    bool panning() const { return panning_; }

  private:
    void clampRotationX();
    // The step of this move, or none on the first move of a drag.
    bool takeStep(QPoint position, QPoint* step);

    // One pointer drags one view at a time, so every view keeps its last position here.
    static QPoint lastPosition;

    float rotationX_ = initialRotationX;
    float rotationZ_ = initialRotationZ;
    float panX_ = 0.0f;
    float panY_ = 0.0f;
    float fieldOfView_ = initialFieldOfView;
    bool firstMove_ = true;
    bool rotating_ = false;
    bool panning_ = false;
};
