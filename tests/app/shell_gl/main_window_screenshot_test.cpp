// The real main window on the X server, as a user sees it: connected to the sensor emulator
// through the connection dialog, a profile received, its picture saved beside the test program
// and checked — size, title, status, the sub-windows' title bars, the profile in the plot, the
// CJK font behind the texts — in Chinese and in English.
#include "app/shell/qt_line_laser_client.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include "app/client/linelaser_client.h"
#include "app/ini_settings.h"
#include "app/myqss.h"
#include "app/shell/application_start.h"
#include "emulator/scene.h"
#include "emulator/sensor_emulator.h"
#include "support/run_folder_settings.h"
#include "views/height/height_view.h"
#include "views/profile/outline_chart_widget.h"

// Loopback block of these tests: 127.0.174.x.
namespace {

constexpr int waitMs = 20000;
const QColor activeBar(244, 77, 1);
const QColor inactiveBar(255, 255, 255);
const QString cjkFamily = QStringLiteral("Noto Sans CJK SC");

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

// Yellow pixels of the picture inside a rectangle of the window.
int yellowPixels(const QImage& picture, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += isYellow(picture.pixel(x, y)) ? 1 : 0;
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

struct Language {
    const char* name;
    const char* index;
    const char* nowSetText;
    const char* connectedText;
    const char* pictureName;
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
        LinelaserClient::instance().disconnectSensor();
        runFolderSettings().setValue("SHOWLANGUAGE", "Index", "0");
    }

    emulator::sensor_emulator sensor{"127.0.174.1"};
};

}  // namespace

TEST_P(MainWindowScreenshot, ConnectedWithAProfileShowsAsDrawn) {
    const Language& language = GetParam();
    QtLineLaserClient window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.profileView && window.heightView; }, waitMs));

    connectThroughTheDialog(window);
    ASSERT_TRUE(LinelaserClient::instance().connected) << "the connection dialog did not connect";
    QMdiSubWindow* profile = window.mdiManage.profileWindow;
    QMdiSubWindow* height = window.mdiManage.heightWindow;
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(height, nullptr);

    // The profile view's plot, in the window's coordinates.
    auto* plot = window.profileView->findChild<QWidget*>(QStringLiteral("widget"));
    ASSERT_NE(plot, nullptr);
    const QRect plotArea(plot->mapTo(&window, QPoint(0, 0)), plot->size());
    QImage picture;
    const bool profileShown = QTest::qWaitFor(
        [&] {
            // Other test programs share the X server and may take its focus: the window is
            // made Qt's active one right before each picture, with no event in between.
            QApplication::setActiveWindow(&window);
            window.ui.mdiArea->setActiveSubWindow(profile);
            picture = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
            return yellowPixels(picture, plotArea) > 50;
        },
        waitMs);
    const QString file = QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                         QLatin1String(language.pictureName);
    ASSERT_TRUE(picture.save(file)) << file.toStdString();
    EXPECT_TRUE(profileShown) << "no profile drawn in the plot; see " << file.toStdString();

    EXPECT_EQ(picture.size(), QSize(1020, 800));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Corvane_1.1.10"));
    const QString status = window.ui.label_sb_connstr->text();
    EXPECT_EQ(status,
              QString::fromUtf8(language.connectedText) + QString::fromStdString(sensor.address()));
    EXPECT_EQ(window.ui.pushButton_nowset->text(), QString::fromUtf8(language.nowSetText));

    // Orange bar on the active profile window, white on the height window.
    const QPoint activePoint = titleBarMiddle(window, profile);
    const QPoint inactivePoint = titleBarMiddle(window, height);
    EXPECT_TRUE(closeTo(picture.pixelColor(activePoint), activeBar))
        << picture.pixelColor(activePoint).name().toStdString();
    EXPECT_TRUE(closeTo(picture.pixelColor(inactivePoint), inactiveBar))
        << picture.pixelColor(inactivePoint).name().toStdString();
    // No yellow outside the plot: the profile is drawn where it belongs.
    const QRect heightArea(height->mapTo(&window, QPoint(0, 0)), height->size());
    EXPECT_EQ(yellowPixels(picture, heightArea), 0);
}

TEST_P(MainWindowScreenshot, TheCjkFontCoversTheTextsShown) {
    QtLineLaserClient window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The Windows faces of the forms resolve to the installed CJK font, not a look-alike.
    EXPECT_EQ(QFontInfo(QFont(cjkFamily)).family(), cjkFamily);
    const QFontMetrics cjk{QFont(cjkFamily)};
    QStringList texts{QStringLiteral("轮廓图"), QStringLiteral("高度图"),
                      QStringLiteral("已连接 ")};
    for (QLabel* label : window.ui.widget_status_bar->findChildren<QLabel*>())
        texts << label->text();
    for (QPushButton* button : window.ui.horizontalWidget_top->findChildren<QPushButton*>())
        texts << button->text();
    for (const QString& text : texts) {
        for (const QChar c : text) {
            if (c.unicode() < 0x80) continue;
            EXPECT_TRUE(cjk.inFont(c)) << text.toStdString() << ": U+" << std::hex << c.unicode();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, MainWindowScreenshot,
    testing::Values(Language{"Chinese", "0", "实时设定", "已连接 ", "main-window-chinese.png"},
                    Language{"English", "1", "NowSettings", "Connected ",
                             "main-window-english.png"}),
    [](const testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });
