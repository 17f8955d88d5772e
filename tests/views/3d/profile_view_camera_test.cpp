/*
 * Drives ProfileViewCamera only through its input calls (press, move, release, wheel, the rotation
 * steps and reset) and checks the angles, pan, field of view and the projection, view and model
 * matrices it reports. Every case builds its own camera, so no state carries between cases. A drag
 * needs a press, then a first move that only records the start, then moves that apply their
 * offset, then a release; the drag helper keeps that order. The expected values hold X rotation
 * between -160 and 60 degrees and the field of view between 1 and 120, and leave Z rotation
 * unbounded.
 */
#include "views/3d/profile_view_camera.h"

#include <gtest/gtest.h>

#include <QMatrix4x4>
#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;

// Rows of the matrix, written out as the textbook formulas give them.
QMatrix4x4 matrixOfRows(const float (&values)[16]) { return QMatrix4x4(values); }

// Compares all sixteen entries within 1e-5 and names any failing row and column, because the
// expected matrices come from float trigonometry and cannot match bit for bit.
void expectNear(const QMatrix4x4& actual, const QMatrix4x4& expected) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(actual(row, column), expected(row, column), 1e-5) << row << "," << column;
    }
}

// Drags with the button from `from` by `step`: the first move only records the start.
void drag(ProfileViewCamera& camera, Qt::MouseButton button, QPoint from, QPoint step) {
    camera.press(button);
    camera.move(from);
    camera.move(from + step);
    camera.release(button);
}

TEST(ProfileViewCameraTest, MatricesOfTheResetPose) {
    ProfileViewCamera camera;
    // Turning Z, narrowing the view by two notches and panning before the reset means the reset
    // must undo each of them.
    camera.increaseRotationZ();
    camera.wheel(240);
    drag(camera, Qt::MiddleButton, {5, 5}, {10, 10});
    camera.reset();
    EXPECT_FLOAT_EQ(camera.rotationX(), 46.19f);
    EXPECT_FLOAT_EQ(camera.rotationZ(), 360.13f);
    EXPECT_FLOAT_EQ(camera.fieldOfView(), 45.0f);
    EXPECT_EQ(camera.panX(), 0.0f);
    EXPECT_EQ(camera.panY(), 0.0f);

    // Perspective of 45 degrees, aspect 2, near 1, far 100.
    const float f = static_cast<float>(1.0 / std::tan(45.0 / 2 * pi / 180));
    // Row by row: f / aspect, then f, then (far + near) / (near - far) = 101 / -99 and 2 · far ·
    // near / (near - far) = 200 / -99, then -1, which puts -z into w; f is cot 22.5°, about 2.414.
    const float projection[16] = {f / 2,
                                  0,
                                  0,
                                  0,  //
                                  0,
                                  f,
                                  0,
                                  0,  //
                                  0,
                                  0,
                                  -101.0f / 99,
                                  -200.0f / 99,  //
                                  0,
                                  0,
                                  -1,
                                  0};
    expectNear(camera.projection(2.0f), matrixOfRows(projection));

    // Eye (0, -15, 15) looking at the origin with up (0, 1, 0): side (1, 0, 0), up
    // (0, s, s) and back (0, -s, s) with s = 1 / sqrt 2; the eye lies 15 sqrt 2 behind.
    const float s = static_cast<float>(1 / std::sqrt(2.0));
    // The translation column is minus each axis dotted with the eye: side gives 0, up gives -15s +
    // 15s = 0, and back gives -(15s + 15s) = -15√2.
    const float view[16] = {1, 0,  0, 0,                                         //
                            0, s,  s, 0,                                         //
                            0, -s, s, static_cast<float>(-15 * std::sqrt(2.0)),  //
                            0, 0,  0, 1};
    expectNear(camera.view(), matrixOfRows(view));

    // Rotation about X by 46.19 degrees, then about Z by 360.13.
    const double ax = 46.19 * pi / 180;
    const double az = 360.13 * pi / 180;
    const auto cx = static_cast<float>(std::cos(ax));
    const auto sx = static_cast<float>(std::sin(ax));
    const auto cz = static_cast<float>(std::cos(az));
    const auto sz = static_cast<float>(std::sin(az));
    // This is Rx · Rz, the product QMatrix4x4 builds from a rotation about X followed by one about
    // Z, so points turn about Z first.
    const float model[16] = {cz,      -sz,     0,   0,  //
                             cx * sz, cx * cz, -sx, 0,  //
                             sx * sz, sx * cz, cx,  0,  //
                             0,       0,       0,   1};
    expectNear(camera.model(), matrixOfRows(model));
}

TEST(ProfileViewCameraTest, PanningMovesTheModel) {
    ProfileViewCamera camera;
    // A middle-button drag of (20, -40) moves X by 20 · 0.05 = 1. It moves Y by -(-40) · 0.05 = 2,
    // because screen y grows downward.
    drag(camera, Qt::MiddleButton, {50, 50}, {20, -40});
    EXPECT_FLOAT_EQ(camera.panX(), 1.0f);  // 0.05 a pixel
    EXPECT_FLOAT_EQ(camera.panY(), 2.0f);  // up the screen is up the scene
    EXPECT_FLOAT_EQ(camera.rotationX(), 46.19f);
    // The pan is the outermost factor, applied after both rotations along the scene's own axes.
    QMatrix4x4 expected;
    expected.translate(1, 2, 0);
    expected.rotate(46.19f, 1, 0, 0);
    expected.rotate(360.13f, 0, 0, 1);
    expectNear(camera.model(), expected);
}

// Left-button drags turn 0.3 degrees a pixel. In the first case four presses bring X to 26.19, and
// the drag takes it to 56.19, under the limit; from 46.19 the same drag would reach 76.19 and stop
// at 60.
TEST(ProfileViewCameraTest, DraggingRotatesWithinItsLimits) {
    struct Case {
        const char* name;
        int buttonStepsDown;  // decreaseRotationX presses before the drag
        QPoint step;
        float rotationX, rotationZ;
    };
    const Case cases[] = {
        {"100 pixels down: +30", 4, {0, 100}, 46.19f - 20 + 30, 360.13f},
        {"down from the reset pose stops at 60", 0, {0, 100}, 60.0f, 360.13f},
        {"far up stops at -160", 0, {0, -1000}, -160.0f, 360.13f},
        {"sideways turns about Z, without limit", 0, {1000, 0}, 46.19f, 360.13f + 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileViewCamera camera;
        for (int i = 0; i < c.buttonStepsDown; ++i) camera.decreaseRotationX();
        drag(camera, Qt::LeftButton, {200, 200}, c.step);
        EXPECT_FLOAT_EQ(camera.rotationX(), c.rotationX);
        // EXPECT_FLOAT_EQ allows only four units in the last place, so the 1e-3 tolerance leaves
        // room for rounding in sums such as 360.13 + 300.
        EXPECT_NEAR(camera.rotationZ(), c.rotationZ, 1e-3);
    }
}

TEST(ProfileViewCameraTest, OnlyAHeldButtonDragsAndEachDragStartsAfresh) {
    ProfileViewCamera camera;
    camera.move({0, 0});
    camera.move({0, 50});
    EXPECT_FLOAT_EQ(camera.rotationX(), 46.19f) << "no button held";

    camera.press(Qt::LeftButton);
    EXPECT_TRUE(camera.rotating());
    camera.move({0, 500});  // the first move of the drag: recorded only
    EXPECT_FLOAT_EQ(camera.rotationX(), 46.19f);
    // Moving from 500 to 490 is 10 pixels up, hence the 3-degree drop at 0.3 a pixel.
    camera.move({0, 490});
    EXPECT_FLOAT_EQ(camera.rotationX(), 46.19f - 3);
    camera.release(Qt::LeftButton);
    EXPECT_FALSE(camera.rotating());
    camera.move({0, 400});
    EXPECT_FLOAT_EQ(camera.rotationX(), 46.19f - 3);

    camera.press(Qt::RightButton);
    EXPECT_FALSE(camera.rotating());
    EXPECT_FALSE(camera.panning());
}

// A delta of 120 is one notch and moves the field of view one degree, narrowing it for positive
// deltas. Five calls of 119 change nothing, so a part notch is dropped per call, not summed;
// summed, the 595 would hold four notches.
TEST(ProfileViewCameraTest, TheWheelChangesTheFieldOfViewANotchADegree) {
    struct Case {
        const char* name;
        int delta;
        int turns;
        float fieldOfView;
    };
    const Case cases[] = {
        {"one notch away", 120, 1, 44},
        {"one notch back", -120, 1, 46},
        {"part of a notch does nothing", 119, 5, 45},
        {"two notches at once", 240, 1, 43},
        {"never below 1", 1200, 10, 1},
        {"never above 120", -1200, 10, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileViewCamera camera;
        for (int i = 0; i < c.turns; ++i) camera.wheel(c.delta);
        EXPECT_FLOAT_EQ(camera.fieldOfView(), c.fieldOfView);
    }
}

TEST(ProfileViewCameraTest, RotationButtonsStepFiveDegrees) {
    ProfileViewCamera camera;
    camera.increaseRotationX();
    EXPECT_FLOAT_EQ(camera.rotationX(), 51.19f);
    // Each step is 5 degrees, so five more would reach 76.19 and stop at 60. Fifty decreases from
    // 60 would reach -190 and stop at -160.
    for (int i = 0; i < 5; ++i) camera.increaseRotationX();
    EXPECT_FLOAT_EQ(camera.rotationX(), 60.0f);
    for (int i = 0; i < 50; ++i) camera.decreaseRotationX();
    EXPECT_FLOAT_EQ(camera.rotationX(), -160.0f);
    camera.decreaseRotationZ();
    EXPECT_FLOAT_EQ(camera.rotationZ(), 355.13f);
    // A hundred steps from 355.13 reach 855.13, with no wrap back into 0..360.
    for (int i = 0; i < 100; ++i) camera.increaseRotationZ();
    EXPECT_NEAR(camera.rotationZ(), 855.13f, 1e-3) << "no limit about Z";
}

}  // namespace
