// The real main window on the X server, as a user sees it: connected to the sensor emulator
// through the connection dialog, a profile received, its picture saved beside the test program
// and checked — size, title, status, the sub-windows' title bars, the profile in the plot, the
// CJK font behind the texts — in Chinese and in English. Then the settings dialog opened from
// it on the camera menu, with the emulator's camera image, pictured and checked the same way,
// and a batch of the emulator's step scene in the height window.
#include "app/shell/qt_line_laser_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "app/client/client_registers.h"
#include "app/client/client_test_access.h"
#include "app/client/linelaser_client.h"
#include "app/ini_settings.h"
#include "app/myqss.h"
#include "app/shell/application_start.h"
#include "emulator/camera_frame.h"
#include "emulator/scene.h"
#include "emulator/sensor_emulator.h"
#include "settings/real_time_setting_dlg.h"
#include "support/modal_dialogs.h"
#include "support/run_folder_settings.h"
#include "support/widget_render.h"
#include "ui_qt_line_laser_client.h"
#include "views/camera/full_view_widget.h"
#include "views/camera/img_graphics_view.h"
#include "views/height/height_cahrt_view.h"
#include "views/height/height_view.h"
#include "views/profile/outline_chart_widget.h"

// Loopback block of these tests: 127.0.174.x.
namespace {

// A bound, not a pace: under a sanitizer on a busy machine the first camera images take more
// than 20 s to reach the page.
constexpr int waitMs = 60000;
const QColor activeBar(244, 77, 1);
const QColor inactiveBar(255, 255, 255);
const QString cjkFamily = QStringLiteral("Noto Sans CJK SC");
// The settings dialog's menu row, as the style sheet paints it.
const QColor menuBackground(232, 232, 232);
constexpr int menuTextMargin = 5;
const QColor toolButtonFace(83, 83, 83);
using clientRegisters::cameraRows;

// The profile's pen is yellow; its thin antialiased line mixes with the black plot.
bool isYellow(QRgb pixel) {
    return qRed(pixel) > 120 && qGreen(pixel) > 120 && qAbs(qRed(pixel) - qGreen(pixel)) < 40 &&
           qBlue(pixel) < qRed(pixel) / 3;
}

bool closeTo(QColor actual, QColor expected) {
    return qAbs(actual.red() - expected.red()) <= 2 &&
           qAbs(actual.green() - expected.green()) <= 2 &&
           qAbs(actual.blue() - expected.blue()) <= 2;
}

int pixelsLike(const QImage& picture, const QRect& area, const std::function<bool(QRgb)>& like) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += like(picture.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

// A point in the middle of a sub-window's title bar, where only the bar's colour is painted.
QPoint titleBarMiddle(const QtLineLaserClient& window, const QMdiSubWindow* sub) {
    const int barHeight = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    return sub->mapTo(&window, QPoint(sub->width() / 2, barHeight / 2));
}

// Opens 通信设置 and presses 连接 once the modal dialog shows; the dialog closes itself when
// the connection stands.
void connectThroughTheDialog(QtLineLaserClient& window) {
    auto* press = new QTimer(&window);
    QObject::connect(press, &QTimer::timeout, &window, [&window, press] {
        if (QApplication::activeModalWidget() != &window.connectDialog) return;
        press->stop();
        auto* connectButton =
            window.connectDialog.findChild<QPushButton*>(QStringLiteral("pushButton_open"));
        ASSERT_NE(connectButton, nullptr);
        connectButton->click();
        // Bounded: a connection that never comes ends the dialog, and the checks fail.
        QTimer::singleShot(waitMs, &window.connectDialog,
                           [&window] { window.connectDialog.reject(); });
    });
    press->start(50);
    window.slot_actiontcpset();
    press->deleteLater();
}

// Waits until the profile window, made the active one, shows a profile in its plot; `picture`
// holds the window's last grab.
bool profileDrawn(QtLineLaserClient& window, QImage* picture) {
    QMdiSubWindow* profile = window.mdiManage.profileWindow;
    auto* plot = window.profileView->findChild<QWidget*>(QStringLiteral("widget"));
    if (profile == nullptr || plot == nullptr) return false;
    const QRect plotArea(plot->mapTo(&window, QPoint(0, 0)), plot->size());
    return QTest::qWaitFor(
        [&] {
            // Other test programs share the X server and may take its focus: the window is
            // made Qt's active one right before each picture, with no event in between.
            QApplication::setActiveWindow(&window);
            window.ui->mdiArea->setActiveSubWindow(profile);
            *picture = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
            return pixelsLike(*picture, plotArea, isYellow) > 50;
        },
        waitMs);
}

void expectCjkFontCovers(const QStringList& texts) {
    const QFontMetrics cjk{QFont(cjkFamily)};
    for (const QString& text : texts) {
        for (const QChar c : text) {
            if (c.unicode() < 0x80) continue;
            EXPECT_TRUE(cjk.inFont(c)) << text.toStdString() << ": U+" << std::hex << c.unicode();
        }
    }
}

// Columns of the emulator's camera image (as the page shows it, without the camera's outer
// columns) where the laser line lies flat, as image pixel centres: on the line, and in the
// same column a third of the image away from it, where the image is dark.
struct LinePixels {
    std::vector<QPointF> onLine;
    std::vector<QPointF> awayFromLine;
};

constexpr int uncutColumn = 8;  // the page leaves out the camera's first and last 8 columns
constexpr int flatSpan = 4;

LinePixels emulatorLine(const emulator::sensor_state& state, int rows) {
    const emulator::camera_frame frame =
        emulator::render_camera_frame(state.raw_peaks(), state.calibration(), rows);
    const auto rowOf = [&](int column) { return frame.centres[column] / 65536.0; };
    LinePixels pixels;
    // A sample of columns across the image.
    for (int column = uncutColumn + flatSpan;
         column < emulator::sensor_columns - uncutColumn - flatSpan; column += 61) {
        bool flat = true;
        for (int c = column - flatSpan; c <= column + flatSpan; ++c) {
            flat = flat && frame.centres[c] != emulator::no_centre &&
                   std::abs(rowOf(c) - rowOf(column)) < 1.0;
        }
        // The last rows hold the dots of the columns without a peak.
        if (!flat || rowOf(column) >= rows - 8) continue;
        const double row = rowOf(column);
        const double away = row >= rows / 2.0 ? row - rows / 3.0 : row + rows / 3.0;
        const double x = column - uncutColumn + 0.5;
        pixels.onLine.emplace_back(x, row + 0.5);
        pixels.awayFromLine.emplace_back(x, away + 0.5);
    }
    return pixels;
}

QGraphicsPixmapItem* shownImage(const ImgGraphicsView& view) {
    if (view.scene() == nullptr) return nullptr;
    for (QGraphicsItem* item : view.scene()->items()) {
        if (auto* image = qgraphicsitem_cast<QGraphicsPixmapItem*>(item)) return image;
    }
    return nullptr;
}

std::vector<QPoint> inDialog(const std::vector<QPointF>& pixels, const ImgGraphicsView& view,
                             const QGraphicsPixmapItem& image, const QWidget& dialog) {
    std::vector<QPoint> points;
    for (const QPointF& pixel : pixels) {
        const QPoint inView = view.mapFromScene(image.mapToScene(pixel));
        points.push_back(view.viewport()->mapTo(&dialog, inView));
    }
    return points;
}

// The brightest channel around a point of the picture; the line is thinner than a screen pixel
// once the image is fitted into the page.
int brightestAround(const QImage& picture, QPoint point) {
    int brightest = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint p = point + QPoint(dx, dy);
            if (!picture.rect().contains(p)) continue;
            const QRgb c = picture.pixel(p);
            brightest = std::max({brightest, qRed(c), qGreen(c), qBlue(c)});
        }
    }
    return brightest;
}

// Pixels inside a rectangle that differ clearly from a plain background colour.
int inkPixels(const QImage& picture, const QRect& area, QColor background) {
    return pixelsLike(picture, area, [&](QRgb c) {
        return qAbs(qRed(c) - background.red()) + qAbs(qGreen(c) - background.green()) +
                   qAbs(qBlue(c) - background.blue()) >
               90;
    });
}

// The tool column of a chart view on a picture of the dialog: dark buttons with light icons.
struct ToolColumn {
    QString view;
    QImage picture;
    std::vector<QRect> buttons;
};

ToolColumn toolColumn(QWidget& dialog, const QString& view, const QString& column) {
    ToolColumn tools{view, dialog.grab().toImage().convertToFormat(QImage::Format_RGB32), {}};
    auto* viewWidget = dialog.findChild<QWidget*>(view);
    auto* columnWidget = viewWidget == nullptr ? nullptr : viewWidget->findChild<QWidget*>(column);
    if (columnWidget == nullptr) return tools;
    for (QPushButton* button : columnWidget->findChildren<QPushButton*>()) {
        if (button->isVisibleTo(&dialog))
            tools.buttons.emplace_back(button->mapTo(&dialog, QPoint(0, 0)), button->size());
    }
    return tools;
}

// What the settings dialog showed while it was open: it deletes itself when it closes.
struct DialogSight {
    bool opened = false;
    bool imageShown = false;
    QImage picture;
    QString title;
    QString leftInFront;
    QString rightInFront;
    std::vector<QPoint> onLine;
    std::vector<QPoint> awayFromLine;
    std::vector<std::pair<QString, QRect>> menuIconAreas;
    std::vector<ToolColumn> toolColumns;
    QStringList statusTexts;
};

const char* const menuButtons[] = {"pushButton_cameratTiggerSet", "pushButton_cameratSet",
                                   "pushButton_outline_set",
                                   "pushButton_Measurement_Common_Settings", "pushButton_io_set"};

// On the open dialog: chooses the camera menu, waits for the emulator's camera image, records
// what shows and leaves with 取消.
void lookAtCameraMenu(RealTimeSettingDlg& dialog, emulator::sensor_state& state,
                      DialogSight* sight) {
    sight->opened = true;
    auto* cameraMenu = dialog.findChild<QPushButton*>(QStringLiteral("pushButton_cameratSet"));
    auto* page = dialog.findChild<FullViewWidget*>(QStringLiteral("page_fullimg_view"));
    auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("pushButton_close_nosave"));
    if (cameraMenu == nullptr || page == nullptr || cancel == nullptr) {
        ADD_FAILURE() << "the dialog lacks its camera menu, camera page or 取消 button";
        dialog.reject();
        return;
    }
    // It opens on the trigger menu, with the live profile view in front.
    if (!QTest::qWaitForWindowExposed(&dialog)) ADD_FAILURE() << "the dialog was not shown";
    sight->toolColumns.push_back(toolColumn(dialog, QStringLiteral("page_trigger_view"),
                                            QStringLiteral("horizontalWidget_chart_top")));
    cameraMenu->click();
    const ImgGraphicsView& view = *page->graphicsView();
    const auto grabDialog = [&] {
        QApplication::setActiveWindow(&dialog);
        sight->picture = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    // Drawn once before the wait: the client's event pump hands on at most one queued word per
    // pass of the event loop, and the profile words queued while the dialog was built come
    // before the first image. Drawn on every pass (a fifth of a second under a sanitizer on a
    // busy machine) it held the pump to a few words a second, and the image came too late.
    const int rows = static_cast<int>(state.get_register(cameraRows));
    const LinePixels line = emulatorLine(state, rows);
    sight->imageShown = QTest::qWaitFor(
        [&] {
            const QGraphicsPixmapItem* image = shownImage(view);
            if (image == nullptr ||
                image->pixmap().size() != QSize(emulator::sensor_columns - 2 * uncutColumn, rows))
                return false;
            // The page's own pixmap first: grabbing the dialog is slow (under the sanitizers
            // above all), and the event pump needs its turns to hand the page the images.
            const QImage shown = image->pixmap().toImage();
            if (!std::all_of(line.onLine.begin(), line.onLine.end(),
                             [&](QPointF p) { return brightestAround(shown, p.toPoint()) > 80; }))
                return false;
            grabDialog();
            sight->onLine = inDialog(line.onLine, view, *image, dialog);
            sight->awayFromLine = inDialog(line.awayFromLine, view, *image, dialog);
            return !sight->onLine.empty() &&
                   std::all_of(sight->onLine.begin(), sight->onLine.end(),
                               [&](QPoint p) { return brightestAround(sight->picture, p) > 80; });
        },
        waitMs);
    if (!sight->imageShown) grabDialog();
    sight->title = dialog.windowTitle();
    if (auto* left = dialog.findChild<QStackedWidget*>(QStringLiteral("stackedWidget_left")))
        sight->leftInFront = left->currentWidget()->objectName();
    if (auto* right = dialog.findChild<QStackedWidget*>(QStringLiteral("stackedWidget_right")))
        sight->rightInFront = right->currentWidget()->objectName();
    for (const char* name : menuButtons) {
        auto* button = dialog.findChild<QPushButton*>(QLatin1String(name));
        if (button == nullptr || !button->isVisible()) {
            ADD_FAILURE() << "menu button " << name << " not shown";
            continue;
        }
        // The icon sits above the button's text line.
        const int textLine = button->fontMetrics().height() + menuTextMargin;
        sight->menuIconAreas.emplace_back(
            QLatin1String(name), QRect(button->mapTo(&dialog, QPoint(0, 0)),
                                       QSize(button->width(), button->height() - textLine)));
    }
    sight->toolColumns.push_back(toolColumn(dialog, QStringLiteral("page_fullimg_view"),
                                            QStringLiteral("horizontalWidget_fullview_header")));
    auto* statusLine = dialog.findChild<QWidget*>(QStringLiteral("horizontalWidget_bottom"));
    if (statusLine != nullptr) {
        for (QLabel* label : statusLine->findChildren<QLabel*>())
            sight->statusTexts << label->text();
    }
    cancel->click();
}

struct Language {
    const char* name;
    const char* index;
    const char* nowSetText;
    const char* connectedText;
    const char* pictureName;
    const char* dialogPictureName;
};

void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }

class MainWindowScreenshot : public testing::TestWithParam<Language> {
  protected:
    void SetUp() override {
        runFolderSettings();
        // The look start-up gives the application: its style and the embedded style sheet.
        static const bool styled = [] {
            QApplication::setStyle(new myqss);
            return loadStyleSheet();
        }();
        ASSERT_TRUE(styled);
        ASSERT_EQ(LinelaserClient::instance().initSdk(), 0);
        emulator::scene step;
        ASSERT_TRUE(emulator::scene::from_name("step", &step));
        sensor.state().set_scene(step);
        ASSERT_TRUE(sensor.start()) << sensor.error();
        IniSettings& store = runFolderSettings();
        store.setValue("ConnectSetDialog", "ip", QString::fromStdString(sensor.address()));
        store.setValue("ConnectSetDialog", "port", QString::number(sensor.command_port()));
        store.setValue("SHOWLANGUAGE", "Index", GetParam().index);
    }
    void TearDown() override {
        LinelaserClient& client = LinelaserClient::instance();
        client.disconnectSensor();
        // A test may end before a tick handed its window every word of the connection (a
        // loaded machine); the next test's window would take an "open" of a sensor closed
        // since as its own and wait on the failure's notice.
        std::string left;
        while (ClientTestAccess(client).events().tryPopEvent(left)) {
        }
        runFolderSettings().setValue("SHOWLANGUAGE", "Index", "0");
    }

    // Shows the main window and connects it through its connection dialog.
    void showConnected(QtLineLaserClient& window) {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return window.profileView && window.heightView; }, waitMs));
        connectThroughTheDialog(window);
        ASSERT_TRUE(LinelaserClient::instance().isConnected())
            << "the connection dialog did not connect";
    }

    emulator::sensor_emulator sensor{"127.0.174.1"};
};

TEST_P(MainWindowScreenshot, ConnectedWithAProfileShowsAsDrawn) {
    const Language& language = GetParam();
    QtLineLaserClient window;
    showConnected(window);
    if (HasFatalFailure()) return;
    QMdiSubWindow* profile = window.mdiManage.profileWindow;
    QMdiSubWindow* height = window.mdiManage.heightWindow;
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(height, nullptr);

    QImage picture;
    const bool profileShown = profileDrawn(window, &picture);
    const QString file = keptPicturePath(QLatin1String(language.pictureName));
    ASSERT_TRUE(picture.save(file)) << file.toStdString();
    EXPECT_TRUE(profileShown) << "no profile drawn in the plot; see " << file.toStdString();

    EXPECT_EQ(picture.size(), QSize(1020, 800));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Corvane_1.1.10"));
    const QString status = window.ui->label_sb_connstr->text();
    EXPECT_EQ(status,
              QString::fromUtf8(language.connectedText) + QString::fromStdString(sensor.address()));
    EXPECT_EQ(window.ui->pushButton_nowset->text(), QString::fromUtf8(language.nowSetText));

    // Orange bar on the active profile window, white on the height window.
    const QPoint activePoint = titleBarMiddle(window, profile);
    const QPoint inactivePoint = titleBarMiddle(window, height);
    EXPECT_TRUE(closeTo(picture.pixelColor(activePoint), activeBar))
        << picture.pixelColor(activePoint).name().toStdString();
    EXPECT_TRUE(closeTo(picture.pixelColor(inactivePoint), inactiveBar))
        << picture.pixelColor(inactivePoint).name().toStdString();
    // No yellow outside the plot: the profile is drawn where it belongs.
    const QRect heightArea(height->mapTo(&window, QPoint(0, 0)), height->size());
    EXPECT_EQ(pixelsLike(picture, heightArea, isYellow), 0);
}

TEST_P(MainWindowScreenshot, TheCjkFontCoversTheTextsShown) {
    QtLineLaserClient window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The Windows faces of the forms resolve to the installed CJK font, not a look-alike.
    EXPECT_EQ(QFontInfo(QFont(cjkFamily)).family(), cjkFamily);
    QStringList texts{QStringLiteral("轮廓图"), QStringLiteral("高度图"),
                      QStringLiteral("已连接 ")};
    for (QLabel* label : window.ui->widget_status_bar->findChildren<QLabel*>())
        texts << label->text();
    for (QPushButton* button : window.ui->horizontalWidget_top->findChildren<QPushButton*>())
        texts << button->text();
    expectCjkFontCovers(texts);
}

TEST_P(MainWindowScreenshot, SettingsDialogOnTheCameraMenuShowsTheCameraImage) {
    const Language& language = GetParam();
    QtLineLaserClient window;
    // Unconnected, the button would answer with a modal notice instead of the dialog.
    showConnected(window);
    if (HasFatalFailure()) return;

    DialogSight sight;
    auto* look = new QTimer(&window);
    QObject::connect(look, &QTimer::timeout, &window, [&, look] {
        auto* dialog = qobject_cast<RealTimeSettingDlg*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        look->stop();
        // Bounded: a dialog that will not close is rejected.
        QTimer::singleShot(2 * waitMs, dialog, [dialog] { dialog->reject(); });
        lookAtCameraMenu(*dialog, sensor.state(), &sight);
    });
    look->start(50);
    window.ui->pushButton_nowset->click();
    look->deleteLater();
    ASSERT_TRUE(sight.opened) << "实时设定 opened no settings dialog";

    const QString file = keptPicturePath(QLatin1String(language.dialogPictureName));
    ASSERT_TRUE(sight.picture.save(file)) << file.toStdString();
    EXPECT_TRUE(sight.imageShown) << "no camera image with the laser line; see "
                                  << file.toStdString();
    EXPECT_EQ(sight.picture.size(), QSize(1020, 740));
    EXPECT_EQ(sight.title, QCoreApplication::translate("RealTimeSettingDlg", "实时设定编辑"));
    EXPECT_EQ(sight.leftInFront, QStringLiteral("page_fullimg_view"));
    EXPECT_EQ(sight.rightInFront, QStringLiteral("page_fullview_setting_1"));

    // Lit where the emulator draws its line, dark a third of the image away.
    for (const QPoint& point : sight.onLine) {
        EXPECT_GT(brightestAround(sight.picture, point), 80)
            << "line at " << point.x() << "," << point.y();
    }
    ASSERT_FALSE(sight.awayFromLine.empty());
    for (const QPoint& point : sight.awayFromLine) {
        EXPECT_LT(brightestAround(sight.picture, point), 40)
            << "image at " << point.x() << "," << point.y();
    }

    for (const auto& [name, area] : sight.menuIconAreas) {
        EXPECT_GT(inkPixels(sight.picture, area, menuBackground), 30)
            << "no icon drawn on " << name.toStdString();
    }
    // The chart views' tool buttons as the style sheet draws them: dark grey, light icons.
    const auto toolFace = [](QRgb c) { return closeTo(QColor(c), toolButtonFace); };
    const auto iconInk = [](QRgb c) { return qMin(qMin(qRed(c), qGreen(c)), qBlue(c)) > 180; };
    ASSERT_EQ(sight.toolColumns.size(), 2u);
    for (const ToolColumn& tools : sight.toolColumns) {
        EXPECT_GE(tools.buttons.size(), 4u) << tools.view.toStdString();
        for (const QRect& button : tools.buttons) {
            EXPECT_GT(pixelsLike(tools.picture, button, toolFace),
                      button.width() * button.height() / 3)
                << tools.view.toStdString() << " button at " << button.x() << "," << button.y();
            EXPECT_GT(pixelsLike(tools.picture, button, iconInk), 20)
                << tools.view.toStdString() << " button at " << button.x() << "," << button.y();
        }
    }
    ASSERT_EQ(sight.statusTexts.size(), 4);
    expectCjkFontCovers(sight.statusTexts);

    // 取消 ends the dialog; the main window is back and acquires profiles again.
    EXPECT_EQ(window.settingDialog, nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(window.isVisible());
    window.profileView->clearOutLine();
    QImage picture;
    EXPECT_TRUE(profileDrawn(window, &picture)) << "no profile after the dialog closed";
}

// The texts a language shows in the connection dialog and in the profile export's file dialog,
// whose buttons and labels are Qt's own.
struct DialogTexts {
    const char* connectionTitle;
    const char* address;
    const char* port;
    const char* disconnect;
    const char* connect;
    const char* exportTitle;
    const char* exportFilter;
    const char* lookIn;
    const char* save;
    const char* cancel;
};

const DialogTexts& dialogTexts(const Language& language) {
    static const DialogTexts chinese{"通信设置",
                                     "地址选择",
                                     "端口",
                                     "断开",
                                     "连接",
                                     "保存轮廓(毫米)）",
                                     "轮廓数据(毫米) (*.csv)",
                                     "查找范围：",
                                     "保存(&S)",
                                     "取消"};
    static const DialogTexts english{"Connection settings",
                                     "Address",
                                     "Port",
                                     "Disconnect",
                                     "Connect",
                                     "Save profile (mm)",
                                     "Profile data (mm) (*.csv)",
                                     "Look in:",
                                     "&Save",
                                     "Cancel"};
    return QLatin1String(language.index) == QLatin1String("1") ? english : chinese;
}

// Colours in an area of a picture: a drawn dialog shows its texts and frames, not one colour.
int coloursIn(const QImage& picture, const QRect& area) {
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) colours.insert(picture.pixel(x, y));
    }
    return colours.size();
}

QString pictureFile(const char* name, const Language& language) {
    return keptPicturePath(QStringLiteral("%1-%2.png")
                               .arg(QLatin1String(name))
                               .arg(QString::fromLatin1(language.name).toLower()));
}

// 通信 -> 通信设置 over the main window, pictured as the user sees both.
TEST_P(MainWindowScreenshot, TheConnectionDialogOverTheMainWindow) {
    const DialogTexts& expected = dialogTexts(GetParam());
    QtLineLaserClient window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.profileView && window.heightView; }, waitMs));
    QImage picture;
    QRect dialogArea;
    modal_dialogs modals;
    modals.expect("ConnectSetDialog", [&](QDialog& dialog) {
        if (!QTest::qWaitForWindowExposed(&dialog)) ADD_FAILURE() << "the dialog was not shown";
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(expected.connectionTitle));
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("label"))->text(),
                  QString::fromUtf8(expected.address));
        auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("tableWidget_tcpconn"));
        EXPECT_EQ(table->horizontalHeaderItem(1)->text(), QString::fromUtf8(expected.port));
        EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("pushButton_disconn"))->text(),
                  QString::fromUtf8(expected.disconnect));
        EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("pushButton_open"))->text(),
                  QString::fromUtf8(expected.connect));
        // Drawn from the two windows, not grabbed from the screen: the tests that run beside
        // this one show their windows on the same X screen, where one may lie on top.
        const QRect both = window.geometry().united(dialog.geometry());
        picture = QImage(both.size(), QImage::Format_RGB32);
        picture.fill(Qt::black);
        QPainter painter(&picture);
        painter.drawPixmap(window.geometry().topLeft() - both.topLeft(), window.grab());
        dialogArea = QRect(dialog.geometry().topLeft() - both.topLeft(), dialog.size());
        painter.drawPixmap(dialogArea.topLeft(), dialog.grab());
    });
    window.ui->actiontcpset->trigger();
    ASSERT_TRUE(modals.allVisited()) << "通信设置 opened no connection dialog";
    const QString file = pictureFile("main-window-connection-dialog", GetParam());
    ASSERT_TRUE(picture.save(file)) << file.toStdString();
    EXPECT_TRUE(picture.rect().contains(dialogArea)) << "the dialog lies outside the picture";
    EXPECT_GT(coloursIn(picture, dialogArea), 20)
        << "nothing drawn in the dialog; see " << file.toStdString();
}

// The profile window's export button: Qt's file dialog with our title and filter, its own
// buttons and labels in the interface language.
TEST_P(MainWindowScreenshot, TheProfileExportFileDialog) {
    const DialogTexts& expected = dialogTexts(GetParam());
    QtLineLaserClient window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.profileView != nullptr; }, waitMs));
    QImage picture;
    modal_dialogs modals;
    modals.expect("QFileDialog", [&](QDialog& dialog) {
        if (!QTest::qWaitForWindowExposed(&dialog)) ADD_FAILURE() << "the dialog was not shown";
        auto& files = static_cast<QFileDialog&>(dialog);
        EXPECT_EQ(files.windowTitle(), QString::fromUtf8(expected.exportTitle));
        EXPECT_EQ(files.nameFilters(), QStringList{QString::fromUtf8(expected.exportFilter)});
        EXPECT_EQ(files.findChild<QLabel*>(QStringLiteral("lookInLabel"))->text(),
                  QString::fromUtf8(expected.lookIn));
        auto* buttons = files.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(buttons, nullptr);
        EXPECT_EQ(buttons->button(QDialogButtonBox::Save)->text(),
                  QString::fromUtf8(expected.save));
        EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(),
                  QString::fromUtf8(expected.cancel));
        picture = files.grab().toImage().convertToFormat(QImage::Format_RGB32);
    });
    window.profileView->findChild<QPushButton*>(QStringLiteral("pushButton_out_view_data"))
        ->click();
    ASSERT_TRUE(modals.allVisited()) << "the export button opened no file dialog";
    const QString file = pictureFile("profile-export-file-dialog", GetParam());
    ASSERT_TRUE(picture.save(file)) << file.toStdString();
    EXPECT_GT(coloursIn(picture, picture.rect()), 20)
        << "nothing drawn; see " << file.toStdString();
}

// A batch of the step scene, measured after the window connected in batch mode, in the height
// window: the chart's background shows the step as a darker and a brighter gray side by side.
TEST_P(MainWindowScreenshot, ABatchShowsItsStepInTheHeightWindow) {
    constexpr std::uint16_t rows = 200;
    sensor.state().set_register(clientRegisters::batchMode, 1);
    sensor.state().set_register(clientRegisters::batchRows, rows);
    sensor.state().set_register(sensor_registers::batch_points, rows);  // the chart's lines
    sensor.state().set_batch_capacity(1);  // the read from the start finds this batch
    sensor.clear_traffic();
    QtLineLaserClient window;
    showConnected(window);
    if (HasFatalFailure()) return;
    // A batch measured after the batch thread first read the trigger counter is a new trigger.
    const auto counterRead = [&] {
        for (const emulator::traffic_entry& entry : sensor.traffic())
            if (entry.command == 161 && entry.reg == clientRegisters::batchCounter) return true;
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor(counterRead, waitMs)) << "the batch thread did not start";
    sensor.state().add_batch({0, rows, true, true, 0});

    QMdiSubWindow* height = window.mdiManage.heightWindow;
    ASSERT_NE(height, nullptr);
    QCustomPlot* chart = window.heightView->chart();
    QImage picture;
    QRect left;
    QRect right;
    // The gray that covers nine in ten pixels of an area (the chart's dashed grid crosses it),
    // or -1.
    const auto mainGray = [&](const QRect& area) {
        std::map<int, int> count;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb c = picture.pixel(x, y);
                if (qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)) ++count[qRed(c)];
            }
        }
        for (const auto& [gray, pixels] : count)
            if (pixels * 10 >= area.width() * area.height() * 9) return gray;
        return -1;
    };
    const bool drawn = QTest::qWaitFor(
        [&] {
            QApplication::setActiveWindow(&window);
            window.ui->mdiArea->setActiveSubWindow(height);
            picture = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
            // Areas in the plot's left and right quarters, away from the step in the middle.
            const QRect plot = chart->axisRect()->rect();
            const QPoint origin = chart->mapTo(&window, plot.topLeft());
            const int quarter = plot.width() / 4;
            left = QRect(origin + QPoint(quarter / 4, plot.height() / 4),
                         QSize(quarter / 2, plot.height() / 2));
            right = left.translated(plot.width() - quarter, 0);
            return mainGray(left) > 0 && mainGray(left) < mainGray(right);
        },
        waitMs);
    const QString file = pictureFile("height-window-batch", GetParam());
    ASSERT_TRUE(picture.save(file)) << file.toStdString();
    EXPECT_TRUE(drawn) << "no step in the height window; see " << file.toStdString();
    EXPECT_GT(mainGray(left), 0);
    EXPECT_GT(mainGray(right), mainGray(left));
    EXPECT_LT(mainGray(right), 255);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, MainWindowScreenshot,
    testing::Values(Language{"Chinese", "0", "实时设定", "已连接 ", "main-window-chinese.png",
                             "settings-dialog-chinese.png"},
                    Language{"English", "1", "NowSettings", "Connected ", "main-window-english.png",
                             "settings-dialog-english.png"}),
    [](const testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

}  // namespace
