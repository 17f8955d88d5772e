// The render-mode dialog against a settings.ini of its own and the client's device record; one
// case also reads the record from an emulated sensor (address 127.0.41.1).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <cstdlib>
#include <iterator>

#include "app/ini_settings.h"
#include "support/client_fixture.h"
#include "support/temp_dir.h"
#include "support/widget_render.h"
#include "views/3d/select_vtk_dialg.h"

namespace {

// settings.ini binds to the working directory of the first appSettings() call: every case of
// this program shares one temporary directory, entered before that call, and empties [d3dy].
class SelectVtkDialg : public testing::Test {
  protected:
    // Runs once for the suite; the temporary directory is a function-local static, so it is made
    // on the first call and lasts for the rest of the process, and settings.ini stays in it.
    static void SetUpTestSuite() {
        directory().enter();
        appSettings();
    }

    // Each case starts with no [d3dy] keys and a device record that has an empty model and a slope
    // limit of 0.
    void SetUp() override {
        settingsFile().remove(QStringLiteral("d3dy"));
        setModel("", 0.0);
    }
    // The client is a process-wide singleton, so its device record is put back to a default one
    // for the cases that follow.
    void TearDown() override { set_device_info(LinelaserClient::instance(), DeviceInfo()); }

    static temp_dir& directory() {
        static temp_dir dir;
        return dir;
    }
    // The same file as appSettings(): Qt shares one cache per file within the process.
    static QSettings settingsFile() {
        return QSettings(QDir::current().absoluteFilePath(QStringLiteral("settings.ini")),
                         QSettings::IniFormat);
    }
    // Reads [d3dy] through appSettings() as key-to-value strings; if a key is repeated, its last
    // value is kept, since QMap::insert replaces.
    static QMap<QString, QString> stored() {
        QMap<QString, QString> keys;
        for (const IniEntry& entry : appSettings()->readGroup(QStringLiteral("d3dy")))
            keys.insert(entry.key, entry.value);
        return keys;
    }
    // Only the model text and the gap slope limit are set; every other field keeps its default.
    static void setModel(const char* modelText, double slopeLimit) {
        DeviceInfo info;
        info.modelText = QString::fromLatin1(modelText);
        info.gapSlopeLimit = slopeLimit;
        set_device_info(LinelaserClient::instance(), info);
    }

    template <typename Widget>
    static Widget& child(select_vtk_dialg& dialog, const char* name) {
        // findChild searches all descendants by object name, so it also finds widgets inside pages
        // and group boxes.
        Widget* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }
    static double value(select_vtk_dialg& dialog, const char* name) {
        return child<QDoubleSpinBox>(dialog, name).value();
    }
    // QDoubleSpinBox::setValue clamps to the box's range and emits valueChanged, so the dialog
    // sees the change as it would see an edit.
    static void setValue(select_vtk_dialg& dialog, const char* name, double v) {
        child<QDoubleSpinBox>(dialog, name).setValue(v);
    }
};

TEST_F(SelectVtkDialg, FirstUseShowsTheDefaults) {
    select_vtk_dialg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("D3D渲染模式"));
    // A dialog with a close button only; Qt adds the title bar and system menu it needs.
    EXPECT_EQ(dialog.windowType(), Qt::Dialog);
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
    EXPECT_FALSE(child<QCheckBox>(dialog, "checkBox_d3dy_open").isChecked());
    EXPECT_EQ(value(dialog, "doubleSpinBox_d3dy_win_size"), 32.0);
    EXPECT_EQ(value(dialog, "doubleSpinBox_3dy_k"), 1.0);
    EXPECT_EQ(value(dialog, "doubleSpinBox_3dy_dz"), 0.02);
    EXPECT_EQ(value(dialog, "doubleSpinBox_3dy_remove_r"), 0.0);
    EXPECT_EQ(value(dialog, "doubleSpinBox_3dy_n_outlier"), 5.0);
    EXPECT_EQ(value(dialog, "doubleSpinBox_3dy_n_interp"), 0.0);
    EXPECT_TRUE(child<QRadioButton>(dialog, "radioButton_less").isChecked());
    EXPECT_EQ(child<QStackedWidget>(dialog, "stackedWidget").currentIndex(), 0);

    // The public fields start at the form's values: mode 0 goes with radioButton_less and page 0,
    // and nothing is accepted yet.
    EXPECT_EQ(dialog.accepted, 0);
    EXPECT_EQ(dialog.mode, 0);
    EXPECT_FLOAT_EQ(dialog.xyScale, 0.5f);
    EXPECT_FLOAT_EQ(dialog.zRate, 1.0f);
    // The fineness used is the one the box shows.
    EXPECT_FLOAT_EQ(dialog.lessRate, 0.01f);
    EXPECT_EQ(dialog.d3dy.open, 0);
    EXPECT_EQ(dialog.d3dy.win_size, 32.0);
    EXPECT_EQ(dialog.d3dy.dz, 0.02);
    // Building the dialog writes nothing to settings.ini.
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(SelectVtkDialg, OkTakesTheFormAndWritesTheKeys) {
    setModel("CV-LW8000", 0.75);
    select_vtk_dialg dialog;
    // This model's tolerance puts 0.25 in the dz box before anything is stored.
    EXPECT_EQ(value(dialog, "doubleSpinBox_3dy_dz"), 0.25);
    child<QCheckBox>(dialog, "checkBox_d3dy_open").click();
    setValue(dialog, "doubleSpinBox_3dy_k", 2.5);
    setValue(dialog, "doubleSpinBox_3dy_dz", 0.125);
    setValue(dialog, "doubleSpinBox_3dy_remove_r", 3);
    setValue(dialog, "doubleSpinBox_3dy_n_outlier", 7);
    setValue(dialog, "doubleSpinBox_3dy_n_interp", 10);
    child<QSpinBox>(dialog, "spinBox_zrate").setValue(4);
    child<QDoubleSpinBox>(dialog, "doubleSpinBox_less_rate").setValue(0.03);
    child<QPushButton>(dialog, "pushButton_ok").click();

    // OK copies the form into the public fields and into d3dy, takes slope_limit from the device
    // record (0.75 here), and writes the seven keys below.
    EXPECT_EQ(dialog.accepted, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(dialog.zRate, 4.0f);
    EXPECT_FLOAT_EQ(dialog.lessRate, 0.03f);
    EXPECT_EQ(dialog.d3dy.open, 1);
    EXPECT_EQ(dialog.d3dy.k, 2.5);
    EXPECT_EQ(dialog.d3dy.dz, 0.125);
    EXPECT_EQ(dialog.d3dy.n_interp, 10.0);
    EXPECT_EQ(dialog.d3dy.slope_limit, 0.75);
    // Numbers are written with seven decimals, so 2.5 becomes "2.5000000"; open is written as an
    // integer.
    const QMap<QString, QString> expected{
        {"open", "1"},
        {"d3dy_win_size", "32.0000000"},
        {"d3dy_dz", "0.1250000"},
        {"d3dy_k", "2.5000000"},
        {"d3dy_remove_r", "3.0000000"},
        {"d3dy_n_outlier", "7.0000000"},
        {"d3dy_n_interp", "10.0000000"},
    };
    EXPECT_EQ(stored(), expected);
}

TEST_F(SelectVtkDialg, StoredValuesAreShownButTheToleranceComesFromTheModel) {
    setModel("CV-LP2048", 0.0);
    appSettings()->setValue("d3dy", "open", "2");
    appSettings()->setValue("d3dy", "d3dy_win_size", "64.0000000");
    appSettings()->setValue("d3dy", "d3dy_dz", "0.7000000");
    appSettings()->setValue("d3dy", "d3dy_k", "not a number");
    appSettings()->setValue("d3dy", "d3dy_n_interp", "12");
    select_vtk_dialg dialog;
    // A stored open of 2 still checks the box, and d3dy.open becomes 1.
    EXPECT_TRUE(child<QCheckBox>(dialog, "checkBox_d3dy_open").isChecked());
    EXPECT_EQ(dialog.d3dy.open, 1);
    EXPECT_EQ(value(dialog, "doubleSpinBox_d3dy_win_size"), 64.0);
    // Text that is not a number reads as 0, and "12" is read even without decimals.
    EXPECT_EQ(value(dialog, "doubleSpinBox_3dy_k"), 0.0);
    EXPECT_EQ(value(dialog, "doubleSpinBox_3dy_n_interp"), 12.0);
    // The stored dz of 0.7 is ignored: the box and d3dy.dz both take 0.05 from the model.
    EXPECT_EQ(value(dialog, "doubleSpinBox_3dy_dz"), 0.05);
    EXPECT_EQ(dialog.d3dy.dz, 0.05);
}

TEST_F(SelectVtkDialg, ResetThenCancelKeepsTheResetValuesWithoutTheTolerance) {
    setModel("CV-LP0512", 0.0);
    appSettings()->setValue("d3dy", "open", "1");
    appSettings()->setValue("d3dy", "d3dy_win_size", "64.0000000");
    appSettings()->setValue("d3dy", "d3dy_n_outlier", "9.0000000");
    select_vtk_dialg dialog;
    setValue(dialog, "doubleSpinBox_3dy_dz", 3.0);
    // Reset puts back the defaults, with the model's tolerance (0.01 here) in dz and 5 as the
    // slope limit, although the record's limit is 0.
    child<QPushButton>(dialog, "pushButton_reset").click();

    EXPECT_FALSE(child<QCheckBox>(dialog, "checkBox_d3dy_open").isChecked());
    EXPECT_EQ(value(dialog, "doubleSpinBox_d3dy_win_size"), 32.0);
    EXPECT_EQ(value(dialog, "doubleSpinBox_3dy_n_outlier"), 5.0);
    EXPECT_EQ(value(dialog, "doubleSpinBox_3dy_dz"), 0.01);
    EXPECT_EQ(dialog.d3dy.slope_limit, 5.0);
    child<QPushButton>(dialog, "pushButton_cancel").click();

    // Cancel leaves accepted at 0, yet settings.ini now holds the reset values for six keys and
    // has no d3dy_dz.
    EXPECT_EQ(dialog.accepted, 0);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    const QMap<QString, QString> expected{
        {"open", "0"},
        {"d3dy_win_size", "32.0000000"},
        {"d3dy_k", "1.0000000"},
        {"d3dy_remove_r", "0.0000000"},
        {"d3dy_n_outlier", "5.0000000"},
        {"d3dy_n_interp", "0.0000000"},
    };
    EXPECT_EQ(stored(), expected);
}

TEST_F(SelectVtkDialg, PointModeTakesThePointPagesScale) {
    select_vtk_dialg dialog;
    // Choosing points sets mode 1, shows page 1 and clears radioButton_less, since the two buttons
    // are exclusive.
    child<QRadioButton>(dialog, "radioButton_more").click();
    EXPECT_EQ(dialog.mode, 1);
    EXPECT_EQ(child<QStackedWidget>(dialog, "stackedWidget").currentIndex(), 1);
    EXPECT_FALSE(child<QRadioButton>(dialog, "radioButton_less").isChecked());
    setValue(dialog, "doubleSpinBox_more_xyFix", 0.3);
    // Both pages have a scale box, but OK takes xyScale only from the page of the current mode.
    setValue(dialog, "doubleSpinBox_less_xyFix", 0.8);
    child<QPushButton>(dialog, "pushButton_ok").click();
    EXPECT_FLOAT_EQ(dialog.xyScale, 0.3f);

    select_vtk_dialg mesh;
    child<QRadioButton>(mesh, "radioButton_more").click();
    // Switching back returns to mode 0 and page 0, so the mesh page's 0.8 is the one taken.
    child<QRadioButton>(mesh, "radioButton_less").click();
    EXPECT_EQ(mesh.mode, 0);
    EXPECT_EQ(child<QStackedWidget>(mesh, "stackedWidget").currentIndex(), 0);
    setValue(mesh, "doubleSpinBox_more_xyFix", 0.3);
    setValue(mesh, "doubleSpinBox_less_xyFix", 0.8);
    child<QPushButton>(mesh, "pushButton_ok").click();
    EXPECT_FLOAT_EQ(mesh.xyScale, 0.8f);
}

TEST_F(SelectVtkDialg, TakesItsIconFromTheWorkingDirectory) {
    // A missing file leaves an icon without a picture, and no message.
    EXPECT_TRUE(select_vtk_dialg().windowIcon().pixmap(16, 16).isNull());
    ASSERT_TRUE(QDir::current().mkpath(QStringLiteral("res/Img/chart2")));
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    ASSERT_TRUE(icon.save(QStringLiteral("res/Img/chart2/3d.png")));
    const select_vtk_dialg dialog;
    // The file is removed before the icon is read, so the dialog must already hold the picture
    // once it is constructed.
    QFile::remove(QStringLiteral("res/Img/chart2/3d.png"));
    EXPECT_FALSE(dialog.windowIcon().pixmap(16, 16).isNull());
    EXPECT_EQ(dialog.windowIcon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
}

TEST_F(SelectVtkDialg, ClosingTheWindowCountsAsCancel) {
    select_vtk_dialg dialog;
    dialog.show();
    // Closing a shown dialog accepts nothing and writes no key.
    dialog.close();
    EXPECT_EQ(dialog.accepted, 0);
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(SelectVtkDialg, ReopeningShowsTheModelToleranceAgain) {
    setModel("CV-LP4096", 0.0);
    {
        select_vtk_dialg dialog;
        setValue(dialog, "doubleSpinBox_3dy_dz", 0.5);
        child<QPushButton>(dialog, "pushButton_ok").click();
    }
    // The first dialog was destroyed at the end of its block, so the one below is built afresh.
    EXPECT_EQ(stored().value("d3dy_dz"), "0.5000000");
    select_vtk_dialg again;
    // The 0.5 written on OK is not read back: a new dialog shows the model's 0.12 again.
    EXPECT_EQ(value(again, "doubleSpinBox_3dy_dz"), 0.12);
}

TEST_F(SelectVtkDialg, EmulatedSensorsHeadModelSetsTheTolerance) {
    client_fixture fixture("127.0.41.1");
    // connect returns 0 on success; the device record then holds the emulator's head model, and
    // the dialog reads its tolerance from that record.
    ASSERT_EQ(fixture.connect(), 0);
    select_vtk_dialg dialog;
    // The emulator's head "CV-LP2048" holds the code "LP2048" after its start.
    EXPECT_EQ(value(dialog, "doubleSpinBox_3dy_dz"), 0.05);
    child<QPushButton>(dialog, "pushButton_ok").click();
    const DeviceInfo info = fixture.client.copyDeviceInfo();
    EXPECT_EQ(info.modelText, QStringLiteral("CV-LP2048"));
    // slope_limit follows whatever gap slope limit the record holds.
    EXPECT_EQ(dialog.d3dy.slope_limit, info.gapSlopeLimit);
}

TEST_F(SelectVtkDialg, RendersItsControlsTopToBottom) {
    setModel("CV-LP2048", 0.0);
    select_vtk_dialg dialog;
    const QImage picture = renderWidget(dialog);
    // The picture must be large enough for every rectangle checked below to fit inside it.
    EXPECT_GE(picture.width(), 262);
    EXPECT_GE(picture.height(), 449);
    // Setting this environment variable to a directory keeps the picture so it can be looked at.
    if (const char* path = std::getenv("CORVANE_SAVE_PICTURES")) {
        picture.save(QString::fromLocal8Bit(path) + QStringLiteral("/select_vtk_dialg.png"));
    }
    // Maps a widget's rectangle into dialog coordinates and requires it to lie inside the picture.
    const auto area = [&](const char* name) {
        QWidget& widget = child<QWidget>(dialog, name);
        const QRect rect(widget.mapTo(&dialog, QPoint(0, 0)), widget.size());
        EXPECT_TRUE(picture.rect().contains(rect)) << name;
        return rect;
    };
    const char* const column[] = {"radioButton_less", "stackedWidget", "groupBox_3", "groupBox",
                                  "pushButton_ok"};
    // Each widget of the column starts at or below the bottom of the one before it; touching is
    // allowed.
    for (std::size_t i = 1; i < std::size(column); ++i) {
        EXPECT_LE(area(column[i - 1]).bottom(), area(column[i]).top()) << column[i];
    }
    EXPECT_EQ(area("radioButton_less").top(), area("radioButton_more").top());
    EXPECT_LT(area("radioButton_less").right(), area("radioButton_more").left());
    EXPECT_EQ(area("pushButton_reset").top(), area("pushButton_ok").top());
    EXPECT_EQ(area("pushButton_ok").top(), area("pushButton_cancel").top());
    EXPECT_LT(area("pushButton_reset").right(), area("pushButton_ok").left());
    EXPECT_LT(area("pushButton_ok").right(), area("pushButton_cancel").left());
    const char* const filter[] = {"checkBox_d3dy_open",          "doubleSpinBox_d3dy_win_size",
                                  "doubleSpinBox_3dy_k",         "doubleSpinBox_3dy_dz",
                                  "doubleSpinBox_3dy_n_outlier", "doubleSpinBox_3dy_remove_r",
                                  "doubleSpinBox_3dy_n_interp"};
    // The filter controls stack strictly, one per row, each inside groupBox.
    for (std::size_t i = 1; i < std::size(filter); ++i) {
        EXPECT_LT(area(filter[i - 1]).bottom(), area(filter[i]).top()) << filter[i];
        EXPECT_TRUE(area("groupBox").contains(area(filter[i]))) << filter[i];
    }

    child<QRadioButton>(dialog, "radioButton_more").click();
    if (const char* path = std::getenv("CORVANE_SAVE_PICTURES")) {
        renderWidget(dialog).save(QString::fromLocal8Bit(path) +
                                  QStringLiteral("/select_vtk_dialg_points.png"));
    }
    // Clicking points turns the stacked widget to its points page, so that page's scale box
    // becomes visible and the mesh page's fineness box is hidden.
    EXPECT_TRUE(child<QWidget>(dialog, "doubleSpinBox_more_xyFix").isVisibleTo(&dialog));
    EXPECT_FALSE(child<QWidget>(dialog, "doubleSpinBox_less_rate").isVisibleTo(&dialog));
}

}  // namespace
