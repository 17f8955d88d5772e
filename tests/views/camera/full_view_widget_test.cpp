// The camera image page against an emulated sensor: the reset image for each Z range, a camera
// image of the sensor, an image of the wrong width, and the dump file with its requests.
// Addresses 127.0.90.1 to 127.0.90.29.
#include "views/camera/full_view_widget.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QStackedWidget>
#include <QTest>
#include <QTextStream>
#include <QtEndian>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "app/client/client_registers.h"
#include "app/client/client_test_access.h"
#include "camera_picture_units.h"
#include "full_view_address.h"
#include "support/client_fixture.h"
#include "support/flushed_events.h"
#include "support/modal_answer.h"
#include "support/temp_dir.h"
#include "views/camera/camera_image_dump.h"
#include "views/camera/img_graphics_view.h"
#include "views/profile/outline_chart_widget.h"

namespace {
// Width of every sensor image the page receives, and of the image and peak arrays copied back from
// the client for comparison.
constexpr int columns = 2048;
// The page drops 8 columns from each side before drawing, so 2048 − 16 = 2032 columns and 2032
// peak dots remain; the dump's header and peak block use the same 2032.
constexpr int shown_columns = columns - 16;

// Shows a real page at a fixed size and waits for the window to be exposed, so layout and drawing
// checks see laid-out widgets. The page is declared before the reference, so the reference is
// bound only once the page and its graphics view exist; swapping the two declarations would bind
// it to an unconstructed view.
struct shown_page {
    shown_page() {
        page.resize(658, 560);
        page.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&page)) << "the page was not shown";
    }
    FullViewWidget page;
    showfullimg& drawing = page.graphicsView()->drawing();
};

// Puts an image and its peaks straight into the client through the test access class, so dumps and
// wrong widths can be checked without any sensor traffic.
void store_camera_image(LinelaserClient& client, const cv::Mat& image,
                        const std::vector<float>& peaks) {
    ClientTestAccess(client).setCameraImage(image, peaks);
}

// The stack starts on page 0 and holds the profile widget as page 1, whose full-image signal
// brings the stack back to page 0. The 50-wide header must hold five 30×30 buttons, stacked top to
// bottom in the listed order.
TEST(FullViewWidget, FormShowsTheImagePageWithItsToolColumn) {
    shown_page shown;
    auto* stack = shown.page.findChild<QStackedWidget*>("stackedWidget");
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->currentIndex(), 0);
    auto* profile = shown.page.findChild<OutlineChartWidget*>("page_2");
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(stack->indexOf(profile), 1);
    stack->setCurrentIndex(1);
    emit profile->signal_FullImgBtn();
    EXPECT_EQ(stack->currentIndex(), 0);

    auto* header = shown.page.findChild<QWidget*>("horizontalWidget_fullview_header");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->width(), 50);
    // Starting below any real position lets a first button at y 0 still pass the strict
    // greater-than check.
    int previous_y = -1;
    for (const char* name : {"pushButton_xy_zoom_reset", "pushButton_zoom_in",
                             "pushButton_zoom_out", "pushButton_light_show", "pushButton_outimg"}) {
        auto* button = header->findChild<QWidget*>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->size(), QSize(30, 30)) << name;
        EXPECT_GT(button->y(), previous_y) << name << " is out of order";
        previous_y = button->y();
    }
}

TEST(FullViewWidget, ResetShowsABlackImageOfEachZRangeWithItsPeaksOnTheLastRow) {
    // Each Z range takes the next address, 1 to 4, so no two fixtures share a sensor.
    int last = 1;
    for (const int rows : {1024, 512, 256, 128}) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        client_fixture fixture(address(last++).c_str(),
                               {{clientRegisters::cameraRows, static_cast<std::uint32_t>(rows)}});
        ASSERT_EQ(fixture.connect(), 0);
        shown_page shown;
        // With no frame received, resetImage builds an all-zero image whose height follows the
        // client's row count.
        shown.page.resetImage();

        const QImage image = shown.drawing.imageItem()->pixmap().toImage();
        ASSERT_EQ(image.size(), QSize(shown_columns, rows));
        EXPECT_EQ(image.convertToFormat(QImage::Format_Grayscale8).bits()[0], 0);
        // Samples every 7th row and every 13th column, and stops at the first pixel whose grey
        // value is not 0.
        bool black = true;
        for (int y = 0; y < rows && black; y += 7)
            for (int x = 0; x < shown_columns && black; x += 13)
                black = qGray(image.pixel(x, y)) == 0;
        EXPECT_TRUE(black);
        ASSERT_EQ(shown.drawing.dots().size(), shown_columns);
        // Every dot sits on the last row, with an expected top of 50 × (rows − 1) + 25. For
        // example, 1024 rows give 51175 and 128 rows give 6375.
        for (QGraphicsRectItem* dot : shown.drawing.dots())
            ASSERT_EQ(dot->rect().top(), 50.0 * (rows - 1) + 25);
    }
}

// One real frame is captured through the outline thread. The drawing must be that frame shifted by
// 8 columns, with out-of-range peaks drawn on row 1023. Later images whose cut width is not 2032
// must leave the drawing as it was.
TEST(FullViewWidget, ShowsTheSensorsImageCutByEightColumnsAndIgnoresAWrongWidth) {
    client_fixture fixture(address(10).c_str(), {{clientRegisters::cameraRows, 1024}});
    ASSERT_EQ(fixture.connect(), 0);
    fixture.set_device_register(clientRegisters::imageOutput, 1);
    LinelaserClient& client = fixture.client;
    // Taken before the thread starts, so the wait below needs a frame newer than any already
    // counted.
    const int frames = client.framesReceived();
    ASSERT_EQ(client.startOutlineThread(), 1);
    const bool stored = QTest::qWaitFor([&] { return client.framesReceived() > frames; }, 5000);
    // Stopping before the comparison keeps the stored frame from being replaced between
    // updateImage and copyImage, which read it separately.
    client.stopAcquisition();
    ASSERT_TRUE(stored) << "the outline thread stored no camera image within 5 s";

    shown_page shown;
    shown.page.updateImage();
    cv::Mat image;
    std::vector<float> peaks(columns);
    // The full 2048-column frame and its raw peaks, against which the cut, drawn values are
    // compared.
    client.copyImage(&image, peaks.data(), columns);
    const QImage drawn =
        shown.drawing.imageItem()->pixmap().toImage().convertToFormat(QImage::Format_Grayscale8);
    ASSERT_EQ(drawn.size(), QSize(shown_columns, 1024));
    // Drawn column x comes from source column x + 8; rows and columns are checked at both edges
    // and in the middle.
    for (int y : {0, 100, 511, 1023})
        for (int x : {0, 700, shown_columns - 1})
            EXPECT_EQ(drawn.constScanLine(y)[x], image.at<unsigned char>(y, x + 8))
                << x << "," << y;
    const std::vector<float> shown_peaks = shown.drawing.peakRows();
    for (int c : {0, 1000, shown_columns - 1}) {
        // A peak below 0 or above 1023 is drawn on row 1023. For example, a source peak of −1
        // expects 1023, while a peak of 500.5 expects 500.5.
        const float expected = peaks[c + 8] < 0 || peaks[c + 8] > 1023 ? 1023.0f : peaks[c + 8];
        EXPECT_EQ(shown_peaks[c], expected) << "column " << c;
    }

    // 1000 columns leave 984 after the cut, against 2032 peaks: the drawing stays.
    store_camera_image(client, cv::Mat(256, 1000, CV_8UC1, cv::Scalar(77)),
                       std::vector<float>(columns, 3.0f));
    shown.page.updateImage();
    EXPECT_EQ(shown.drawing.pixmapWidth(), shown_columns);
    // The rejected image had 256 rows, so a height still at 1024 shows the first frame is still
    // drawn.
    EXPECT_EQ(shown.drawing.pixmapHeight(), 1024);
    EXPECT_EQ(shown.drawing.peakRows(), shown_peaks);

    // 16 columns cannot be cut: nothing is drawn or written.
    store_camera_image(client, cv::Mat(128, 16, CV_8UC1, cv::Scalar(5)),
                       std::vector<float>(columns, 3.0f));
    shown.page.updateImage();
    // A 16-column image cuts to 0 columns, so the height left by the first frame stays.
    EXPECT_EQ(shown.drawing.pixmapHeight(), 1024);
}

// The table of the dump as the data file beside these tests lists it, inverted.
std::array<unsigned char, 256> inverse_table() {
    // Zero-initialised, so a value missing from the table maps back to 0.
    std::array<unsigned char, 256> inverse{};
    // The file holds whitespace-separated decimal numbers; lines starting with '#' are skipped.
    QFile file(QStringLiteral(CORVANE_TESTS_DIR "/views/camera/camera_image_dump_table.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << "no table file";
    std::vector<int> table;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith('#')) continue;
        for (const QString& value : line.split(' ', Qt::SkipEmptyParts))
            table.push_back(value.toInt());
    }
    EXPECT_EQ(table.size(), 256u);
    std::array<bool, 256> seen{};
    // Also bounded by the table's size, so a short file gives a partial inverse instead of reading
    // past the vector; the size check above already reports the shortfall.
    for (int b = 0; b < 256 && b < static_cast<int>(table.size()); ++b) {
        // The table must be a permutation of 0..255, since a repeated value would make two bytes
        // decode to the same one.
        EXPECT_FALSE(seen[table[b]]) << "the table repeats " << table[b];
        seen[table[b]] = true;
        // table[b] is what byte b becomes in the file, so storing b at that index undoes the
        // substitution.
        inverse[table[b]] = static_cast<unsigned char>(b);
    }
    return inverse;
}

// The dump layout starts with a 16-byte header: 4 mark bytes, then width, rows and peak count as
// little-endian int32 at offsets 4, 8 and 12. Then come width × rows image bytes and 4-byte
// little-endian float peaks. A 2-byte end mark follows, written without substitution.
struct decoded_dump {
    QByteArray content;  // before the end mark, decoded
    QByteArray end_mark;
    std::int32_t at(int offset) const {
        return qFromLittleEndian<std::int32_t>(content.constData() + offset);
    }
    // Peak k starts after the header and the whole image. With width 2048 and 128 rows, peak 0 is
    // at 16 + 262144 = 262160 and peak 1 at 262164.
    float peak(int k, int width, int rows) const {
        const std::uint32_t bits =
            qFromLittleEndian<std::uint32_t>(content.constData() + 16 + width * rows + 4 * k);
        // memcpy reinterprets the 32 bits as a float without reading them through a pointer of
        // another type.
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
};

// Decodes every byte except the last two through the inverse table, and keeps those two raw as the
// end mark. A file shorter than 2 bytes yields an empty dump.
decoded_dump read_dump(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString() << " was not written";
    const QByteArray bytes = file.readAll();
    decoded_dump dump;
    if (bytes.size() < 2) return dump;
    const std::array<unsigned char, 256> inverse = inverse_table();
    dump.content = bytes.left(bytes.size() - 2);
    for (char& byte : dump.content)
        byte = static_cast<char>(inverse[static_cast<unsigned char>(byte)]);
    dump.end_mark = bytes.right(2);
    return dump;
}

// The substitution table compiled into the dump code, mapped back through the data file's inverse,
// must return each byte as itself.
TEST(CameraImageDump, TheTableInTheSourceIsTheOneOfTheDataFile) {
    const std::array<unsigned char, 256> inverse = inverse_table();
    for (int b = 0; b < 256; ++b)
        ASSERT_EQ(inverse[camera_image_dump::dumpSubstitution[b]], b) << "byte " << b;
}

// Each file is 16 + 2048 × rows + 4 × 2032 + 2 bytes. For 1024 rows that is 16 + 2097152 + 8128 +
// 2 = 2105298; for 256 rows, 16 + 524288 + 8128 + 2 = 532434.
TEST(CameraImageDump, AfterAResetTheFileHoldsAZeroImageAndNoPeaksForEachZRange) {
    const struct {
        int rows;
        qint64 size;
    } cases[] = {{1024, 2105298}, {256, 532434}};
    int last = 11;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows");
        client_fixture fixture(address(last++).c_str(),
                               {{clientRegisters::cameraRows, static_cast<std::uint32_t>(c.rows)}});
        ASSERT_EQ(fixture.connect(), 0);
        temp_dir folder;
        const QString path = QString::fromStdString((folder.path() / "图像.dat").string());
        shown_page shown;
        {
            // Answers the one file dialog the button opens with this path, and records the
            // dialog's kind, title and filters.
            modal_answerer answers(modal_answer::file(path));
            shown.page.on_pushButton_outimg_clicked();
            ASSERT_EQ(answers.boxes().size(), 1u);
            EXPECT_EQ(answers.boxes()[0].kind, "QFileDialog");
            EXPECT_EQ(answers.boxes()[0].title, "保存日志）");
            EXPECT_EQ(answers.boxes()[0].nameFilters, QStringList{"保存日志 (*.dat)"});
            EXPECT_TRUE(answers.problems().isEmpty())
                << answers.problems().join('\n').toStdString();
        }
        // Choosing the path only records a request; the file is written with the next image.
        EXPECT_FALSE(QFile::exists(path)) << "written before an image came";
        // The reset image counts as the next image, so it fills the pending dump.
        shown.page.resetImage();

        ASSERT_EQ(QFileInfo(path).size(), c.size);
        const decoded_dump dump = read_dump(path);
        EXPECT_EQ(dump.end_mark, "GG");
        EXPECT_EQ(dump.content.left(4), QByteArray("KV\0\0", 4));
        EXPECT_EQ(dump.at(4), columns);
        EXPECT_EQ(dump.at(8), c.rows);
        EXPECT_EQ(dump.at(12), shown_columns);
        // All 2048 columns of the reset image are stored, not the 2032 drawn ones, and each byte
        // is 0.
        EXPECT_EQ(dump.content.mid(16, columns * c.rows).count('\0'), columns * c.rows);
        for (int k = 0; k < shown_columns; ++k)
            ASSERT_EQ(dump.peak(k, columns, c.rows), no_peak) << "peak " << k;

        // The request is used up.
        QFile::remove(path);
        // The file was removed above, so its absence after this update shows the request was not
        // kept.
        shown.page.updateImage();
        EXPECT_FALSE(QFile::exists(path));
    }
}

// With no connection, an image stored directly in the client is dumped whole. Its peaks are
// written as the client holds them, not clamped to the last row as the drawing does.
TEST(CameraImageDump, HoldsTheWholeImageAndTheClientsUnclampedPeaks) {
    client_fixture fixture(address(13).c_str());
    temp_dir folder;
    const QString path = QString::fromStdString((folder.path() / "img.dat").string());
    cv::Mat image(128, columns, CV_8UC1);
    // The value (7r + c) mod 256 makes neighbouring rows and columns differ, so a shifted or cut
    // copy would fail the byte comparison.
    for (int r = 0; r < image.rows; ++r)
        for (int c = 0; c < columns; ++c) image.at<unsigned char>(r, c) = (7 * r + c) % 256;
    std::vector<float> peaks(columns);
    // Every third column has no peak and the others have 0.25 × c. Dump peak k holds peaks[k + 8]:
    // k 0 expects 2.0, and k 1 expects no_peak because 9 is a multiple of 3.
    for (int c = 0; c < columns; ++c) peaks[c] = c % 3 == 0 ? no_peak : 0.25f * c;
    store_camera_image(fixture.client, image, peaks);

    shown_page shown;
    {
        modal_answerer answers(modal_answer::file(path));
        shown.page.on_pushButton_outimg_clicked();
    }
    shown.page.updateImage();
    const decoded_dump dump = read_dump(path);
    // The decoded content, end mark excluded, is 16 + 2048 × 128 + 4 × 2032 = 16 + 262144 + 8128 =
    // 270288 bytes.
    ASSERT_EQ(dump.content.size(), 16 + columns * 128 + 4 * shown_columns);
    EXPECT_EQ(dump.at(8), 128);
    EXPECT_EQ(std::memcmp(dump.content.constData() + 16, image.data, columns * 128), 0);
    for (int k = 0; k < shown_columns; ++k)
        ASSERT_EQ(dump.peak(k, columns, 128), peaks[k + 8]) << "peak " << k;
}

// Three clicks are answered with two paths and a cancel. Only the second path is written: the
// later choice replaces the first, and the cancel leaves that request pending.
TEST(CameraImageDump, OneFileUnderTheLastNameAndACancelKeepsTheRequest) {
    client_fixture fixture(address(14).c_str(), {{clientRegisters::cameraRows, 128}});
    ASSERT_EQ(fixture.connect(), 0);
    temp_dir folder;
    const QString first = QString::fromStdString((folder.path() / "first.dat").string());
    const QString second = QString::fromStdString((folder.path() / "second.dat").string());
    shown_page shown;
    {
        modal_answerer answers(
            {modal_answer::file(first), modal_answer::file(second), modal_answer::cancel()});
        shown.page.on_pushButton_outimg_clicked();
        shown.page.on_pushButton_outimg_clicked();
        shown.page.on_pushButton_outimg_clicked();
        EXPECT_EQ(answers.boxes().size(), 3u);
        EXPECT_TRUE(answers.problems().isEmpty()) << answers.problems().join('\n').toStdString();
    }
    shown.page.resetImage();
    EXPECT_FALSE(QFile::exists(first));
    // The 270288 bytes of a 128-row dump plus the 2-byte end mark give 270290.
    EXPECT_EQ(QFileInfo(second).size(), 16 + columns * 128 + 4 * shown_columns + 2);
}

TEST(CameraImageDump, AnUnwritablePathShowsTheFailureAndUsesUpTheRequest) {
    client_fixture fixture(address(15).c_str(), {{clientRegisters::cameraRows, 128}});
    ASSERT_EQ(fixture.connect(), 0);
    shown_page shown;
    {
        // The dialog accepts this path, but the file cannot be created there, so the failure
        // appears only when writing.
        modal_answerer answers(modal_answer::file(QStringLiteral("/proc/img.dat")));
        shown.page.on_pushButton_outimg_clicked();
        ASSERT_TRUE(answers.problems().isEmpty()) << answers.problems().join('\n').toStdString();
    }
    {
        // The failure box comes when the image arrives, not when the path is chosen, and is
        // answered with Ok.
        modal_answerer answers(modal_answer::button(QMessageBox::Ok));
        shown.page.resetImage();
        ASSERT_EQ(answers.boxes().size(), 1u);
        EXPECT_EQ(answers.boxes()[0].title, "提示");
        EXPECT_EQ(answers.boxes()[0].text, "保存失败!");
        EXPECT_TRUE(answers.problems().isEmpty()) << answers.problems().join('\n').toStdString();
    }
    // Has no answers, so any box that came up would still be recorded as seen.
    modal_answerer none(std::vector<modal_answer>{});
    shown.page.updateImage();
    // Flushing posted events lets a box queued by the update appear before the count is checked.
    ASSERT_TRUE(flush_posted_events());
    EXPECT_TRUE(none.boxes().empty()) << "a second box for one request";
}

}  // namespace
