// The run command (scripts/run.sh), without installing or building. In its screenshot mode it
// lays out the run folder, starts the sensor emulator, runs the application under Xvfb, saves
// the main window and stops the emulator again; settings.ini gets the emulator's address only
// where it has none. Its emulator starts in profile mode and sends batches once batch
// measurement is on, each whole however slowly it is read; a signal to the script ends
// everything it started.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/run_command/script_process.h"
#include "app/run_command/seen_process.h"
#include "app/run_command/wait_budget.h"
#include "corvane/trq5_api.h"
#include "support/eventually.h"
#include "support/temp_dir.h"

namespace {

const QString script = QStringLiteral(CORVANE_TESTS_DIR "/../scripts/run.sh");
const QString buildDir = QStringLiteral(CORVANE_BUILD_DIR);
const std::filesystem::path application = CORVANE_BUILD_DIR "/app/shell/corvane";
constexpr int scriptLimitMs = 180000;
constexpr int startLimitMs = 60000;
constexpr int stopLimitMs = 30000;

sockaddr_in endpoint(const QString& address, int port) {
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, address.toLatin1().constData(), &where.sin_addr);
    return where;
}

// A TCP socket listening on the address at a port the system chose.
class Listener {
  public:
    explicit Listener(const QString& address)
        : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in where = endpoint(address, 0);
        socklen_t length = sizeof where;
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0 &&
            ::listen(fd_, 1) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&where), &length) == 0)
            port_ = ntohs(where.sin_port);
    }
    ~Listener() {
        if (fd_ >= 0) ::close(fd_);
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    int port() const { return port_; }

  private:
    int fd_;
    int port_ = 0;
};

// A port free on that address right now.
int freePort(const QString& address) { return Listener(address).port(); }

bool somethingListens(const QString& address, int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in where = endpoint(address, port);
    const bool connected =
        fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0;
    if (fd >= 0) ::close(fd);
    return connected;
}

struct ScriptRun {
    int exitCode = -1;
    bool finished = false;
    QString output;
};

enum class Display { kept, none };

// Starts the script on this build's programs; with Display::none it runs its own Xvfb, and
// xvfb-run keeps its files in `tempFolder` when one is given.
void startScript(ScriptProcess& process, const QStringList& arguments, Display display,
                 const QString& tempFolder = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!tempFolder.isEmpty()) environment.insert(QStringLiteral("TMPDIR"), tempFolder);
    // The test's own offscreen platform must not reach the application.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (display == Display::none) {
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.startGroup(
        QStringLiteral("bash"),
        QStringList{script, QStringLiteral("--no-build"), QStringLiteral("--build-dir"), buildDir} +
            arguments);
}

// Runs the script to its end; what it left running goes with `process`.
ScriptRun runScript(ScriptProcess& process, const QStringList& arguments,
                    const WaitBudget& budget) {
    startScript(process, arguments, Display::kept);
    ScriptRun run;
    run.finished = process.waitForFinished(budget.limitMs(scriptLimitMs));
    run.exitCode = process.exitCode();
    run.output = QString::fromLocal8Bit(process.readAll());
    return run;
}

int distinctColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
    }
    return colours.size();
}

// The processes whose working directory is `folder`: what the script started after it entered
// its run folder, found also once it was no longer below the script.
std::vector<SeenProcess> workingIn(const std::filesystem::path& folder) {
    std::vector<SeenProcess> found;
    std::error_code unreadable;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", unreadable)) {
        const pid_t pid = std::atoi(entry.path().filename().c_str());
        SeenProcess seen;
        if (pid > 0 && std::filesystem::equivalent(entry.path() / "cwd", folder, unreadable) &&
            lookAt(pid, &seen))
            found.push_back(seen);
    }
    return found;
}

bool isApplication(const SeenProcess& process) {
    std::error_code gone;
    return std::filesystem::equivalent(procPath(process.pid, "exe"), application, gone);
}

bool isXvfbRun(const SeenProcess& process) { return process.name == "xvfb-run"; }

// The run command running in the background on an address of the test's own, ended with its
// process.
class StartedRunCommand {
  public:
    StartedRunCommand(const QString& address, const QStringList& arguments, Display display,
                      const WaitBudget& budget)
        : address_(address), port_(freePort(address)), budget_(budget) {
        std::filesystem::create_directory(tempFolder());
        startScript(process,
                    QStringList{QStringLiteral("--run-folder"),
                                QString::fromStdString(runFolder().string()),
                                QStringLiteral("--address"), address, QStringLiteral("--port"),
                                QString::number(port_)} +
                        arguments,
                    display, QString::fromStdString(tempFolder().string()));
    }
    StartedRunCommand(const StartedRunCommand&) = delete;
    StartedRunCommand& operator=(const StartedRunCommand&) = delete;

    pid_t pid() const { return static_cast<pid_t>(process.processId()); }
    int port() const { return port_; }
    std::filesystem::path runFolder() const { return folder_.path() / "run"; }
    std::filesystem::path tempFolder() const { return folder_.path() / "tmp"; }
    std::string output() { return process.readAll().toStdString(); }
    // The lines its emulator printed for its IO triggers so far, in order.
    std::vector<std::string> triggerLines() const {
        std::ifstream log(runFolder() / "sensor-emulator.log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(log, line);)
            if (line.rfind("batch ", 0) == 0 || line.rfind("trigger:", 0) == 0)
                lines.push_back(line);
        return lines;
    }

    bool waitForEmulator() {
        return eventually_holds([&] { return somethingListens(address_, port_); },
                                budget_.limit(startLimitMs));
    }
    bool waitForProcessBelow(bool (*wanted)(const SeenProcess&)) {
        return eventually_holds(
            [&] {
                for (const SeenProcess& seen : descendants(pid()))
                    if (wanted(seen)) return true;
                return false;
            },
            budget_.limit(startLimitMs));
    }

  private:
    temp_dir folder_;  // removed once the process and what it started have ended
    QString address_;
    int port_;
    const WaitBudget& budget_;

  public:
    ScriptProcess process;
};

// The kit's device on the run command's emulator, closed at the end.
class KitDevice {
  public:
    static constexpr int id = 1;
    KitDevice(const char* address, int port) {
        std::sscanf(address, "%hhu.%hhu.%hhu.%hhu", &config_.address[0], &config_.address[1],
                    &config_.address[2], &config_.address[3]);
        config_.port = static_cast<std::uint16_t>(port);
    }
    ~KitDevice() { TRQ5_CommunicationClose(id); }
    KitDevice(const KitDevice&) = delete;
    KitDevice& operator=(const KitDevice&) = delete;

    int open() const { return TRQ5_EthernetOpen(id, &config_); }

    int write(const TRQ5_TARGET_SETTING& item, std::uint32_t value) const {
        return TRQ5_SetSetting(id, 1, item, &value, sizeof value, nullptr);
    }
    std::uint32_t read(const TRQ5_TARGET_SETTING& item) const {
        std::uint32_t value = 0xFFFFFFFF;
        EXPECT_EQ(TRQ5_GetSetting(id, 1, item, &value, sizeof value), TRQ5_OK);
        return value;
    }

  private:
    TRQ5_ETHERNET_CONFIG config_{};
};

// Program 0's batch items and the common item of what a batch carries.
constexpr TRQ5_TARGET_SETTING batchOnItem{16, 0, 3, 0, 0, 0, 0, 0};      // register 287
constexpr TRQ5_TARGET_SETTING batchPointsItem{16, 0, 10, 0, 0, 0, 0, 0};  // registers 293, 138
constexpr TRQ5_TARGET_SETTING batchContentItem{2, 0, 11, 0, 0, 0, 0, 0};  // register 318

constexpr std::size_t profilePoints = 4096;

// The frame number of a profile of a batch the run command's emulator made: they run on from
// batch to batch, and every batch had `batchPoints` profiles.
std::uint32_t frameNumber(std::uint32_t batchNo, std::uint32_t batchPoints, std::uint32_t profile) {
    return (batchNo - 1) * batchPoints + profile + 1;
}

class RunCommandTest : public ::testing::Test {
  protected:
    const WaitBudget budget;
};

// A table whose every row starts the run command anew is one test per row, each with the
// budget of a test: a machine with one core to spare takes most of a minute for a row.
template <typename Row>
class RunCommandRows : public RunCommandTest, public ::testing::WithParamInterface<Row> {};

template <typename Row>
std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

struct ScreenshotRow {
    const char* name;
    const char* address;
    const char* existingSettings;  // nullptr: a new run folder
    const char* expectedIp;        // nullptr: the emulator's address
    bool english;
};

using ScreenshotRun = RunCommandRows<ScreenshotRow>;

INSTANTIATE_TEST_SUITE_P(
    Rows, ScreenshotRun,
    ::testing::Values(
        ScreenshotRow{"NewRunFolder", "127.0.175.1", nullptr, nullptr, false},
        ScreenshotRow{"AddressOfItsOwn", "127.0.175.2",
                      "[ConnectSetDialog]\nip=127.0.175.99\nport=4321\n\n[system]\nsupperSetEn=1\n",
                      "127.0.175.99", false},
        ScreenshotRow{"GroupWithoutTheKeysInEnglish", "127.0.175.3",
                      "[ConnectSetDialog]\n\n[SHOWLANGUAGE]\nIndex=0\n", nullptr, true}),
    rowName<ScreenshotRow>);

TEST_P(ScreenshotRun, SavesTheMainWindowAndLeavesAnAddressOfItsOwnAlone) {
    const ScreenshotRow& c = GetParam();
    temp_dir folder;
    const QString runFolder = QString::fromStdString((folder.path() / "run").string());
    const QString shot = QString::fromStdString((folder.path() / "shot.png").string());
    ASSERT_TRUE(QDir().mkpath(runFolder));
    if (c.existingSettings) {
        QFile settings(runFolder + QStringLiteral("/settings.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(c.existingSettings);
    }
    const QString address = QString::fromLatin1(c.address);
    const int port = freePort(address);
    ASSERT_NE(port, 0);

    QStringList arguments{QStringLiteral("--run-folder"), runFolder,
                          QStringLiteral("--address"),    address,
                          QStringLiteral("--port"),       QString::number(port),
                          QStringLiteral("--screenshot"), shot};
    if (c.english) arguments << QStringLiteral("--english");
    ScriptProcess process;
    const ScriptRun run = runScript(process, arguments, budget);
    ASSERT_TRUE(run.finished) << "the run command did not end";
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();

    const QImage image(shot);
    ASSERT_FALSE(image.isNull()) << run.output.toStdString();
    EXPECT_EQ(image.size(), QSize(1020, 800));
    // A blank or single-colour grab has a handful of colours; the window has icons, text and
    // plots.
    EXPECT_GT(distinctColours(image), 20);

    EXPECT_FALSE(somethingListens(address, port)) << "the emulator still runs";

    QSettings settings(runFolder + QStringLiteral("/settings.ini"), QSettings::IniFormat);
    const QString expectedIp = c.expectedIp ? QString::fromLatin1(c.expectedIp) : address;
    EXPECT_EQ(settings.value(QStringLiteral("ConnectSetDialog/ip")).toString(), expectedIp);
    if (!c.expectedIp) {
        EXPECT_EQ(settings.value(QStringLiteral("ConnectSetDialog/port")).toString(),
                  QString::number(port));
    } else {
        EXPECT_EQ(settings.value(QStringLiteral("ConnectSetDialog/port")).toString(),
                  QStringLiteral("4321"));
        EXPECT_EQ(settings.value(QStringLiteral("system/supperSetEn")).toString(),
                  QStringLiteral("1"));
    }
    EXPECT_EQ(
        settings.value(QStringLiteral("SHOWLANGUAGE/Index")).toString() == QStringLiteral("1"),
        c.english);
    // The files the application reads from its working directory are there.
    for (const char* file :
         {"qt.md", "res/logo.png", "res/Img/chart2/3d.png", "res/Img/chart2/13.png",
          "res/Img/test/deadangle1.png", "res/Img/heightset2.png", "res/d3dcolor2.bmp",
          "res/openglres/opengl/shader/shader_point.vs"}) {
        EXPECT_TRUE(QFile::exists(runFolder + QLatin1Char('/') + QLatin1String(file))) << file;
    }
}

TEST_F(RunCommandTest, StopsWithTheEmulatorsMessageWhenThePortIsTaken) {
    const QString address = QStringLiteral("127.0.175.4");
    const Listener occupant(address);
    ASSERT_NE(occupant.port(), 0);
    temp_dir folder;
    const QString runFolder = QString::fromStdString((folder.path() / "run").string());
    const QString shot = QString::fromStdString((folder.path() / "shot.png").string());

    ScriptProcess process;
    const ScriptRun run =
        runScript(process,
                  {QStringLiteral("--run-folder"), runFolder, QStringLiteral("--address"), address,
                   QStringLiteral("--port"), QString::number(occupant.port()),
                   QStringLiteral("--screenshot"), shot},
                  budget);
    ASSERT_TRUE(run.finished);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains(QStringLiteral("sensor-emulator:")))
        << run.output.toStdString();
    EXPECT_FALSE(QFile::exists(shot)) << "the application must not start";
}

TEST_F(RunCommandTest, ItsEmulatorShowsProfilesAndThenBatchesOnceBatchMeasurementIsOn) {
    const struct {
        const char* name;
        const char* address;
        std::uint32_t batchContent;
        bool intensities;
    } cases[] = {
        {"heights only", "127.0.175.5", 0, false},
        {"heights and intensities", "127.0.175.12", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartedRunCommand run(QString::fromLatin1(c.address),
                              {QStringLiteral("--batch-interval"), QStringLiteral("200")},
                              Display::none, budget);
        ASSERT_TRUE(run.waitForEmulator()) << run.output();
        KitDevice kit(c.address, run.port());
        ASSERT_EQ(kit.open(), TRQ5_OK);

        EXPECT_EQ(kit.read(batchOnItem), 0u) << "the sensor must start in profile mode";
        std::vector<std::int32_t> profile(profilePoints, 0);
        int encoder = 0;
        ASSERT_EQ(TRQ5_2_GetSingleProfile(KitDevice::id, profile.data(), &encoder), TRQ5_OK);
        const auto invalid = static_cast<std::int32_t>(std::lround(TRQ5_GetZNullDataMM() * 100000));
        EXPECT_GT(
            std::count_if(profile.begin(), profile.end(),
                          [&](std::int32_t height) { return height != invalid && height != 0; }),
            100)
            << "the live profile holds no heights";
        // Its triggers come in profile mode too, and leave no batch.
        std::vector<std::string> triggers;
        ASSERT_TRUE(eventually_holds(
            [&] {
                triggers = run.triggerLines();
                return triggers.size() >= 3;
            },
            budget.limit(stopLimitMs)));
        for (const std::string& line : triggers) EXPECT_EQ(line, "trigger: profile mode, no batch");

        constexpr std::uint32_t batchPoints = 7;
        ASSERT_EQ(kit.write(batchPointsItem, batchPoints), TRQ5_OK);
        ASSERT_EQ(kit.write(batchContentItem, c.batchContent), TRQ5_OK);
        ASSERT_EQ(kit.write(batchOnItem, 1), TRQ5_OK);
        EXPECT_EQ(kit.read(batchOnItem), 1u);
        // The batch counter moves when the emulator's trigger has left a batch.
        ASSERT_EQ(TRQ5_StartIOMeasure(KitDevice::id, budget.limitMs(stopLimitMs)), TRQ5_OK)
            << "no batch within " << stopLimitMs << " ms";

        TRQ5_BATCH_REQUEST fromTheStart{};
        TRQ5_BATCH_RESPONSE response{};
        TRQ5_PROFILE_INFO info{};
        std::vector<TRQ5_PROFILE_HEADER> headers(batchPoints);
        std::vector<std::int32_t> heights(batchPoints * profilePoints);
        std::vector<std::uint8_t> intensities(heights.size());
        ASSERT_EQ(TRQ5_GetBatchSimpleArray(KitDevice::id, &fromTheStart, &response, &info,
                                           headers.data(), heights.data(), intensities.data()),
                  TRQ5_OK);
        EXPECT_EQ(response.byGetProfileCount, batchPoints);
        EXPECT_EQ(response.dwGetBatchProfileCount, batchPoints);
        EXPECT_EQ(response.byCurrentBatchCommited, 1);
        for (std::uint32_t i = 0; i < batchPoints; ++i)
            EXPECT_EQ(headers[i].frame_no, frameNumber(response.dwGetBatchNo, batchPoints, i));
        EXPECT_EQ(info.intensity, c.intensities ? 1 : 0)
            << "the batch must carry intensities exactly when asked to";
        EXPECT_EQ(std::count_if(intensities.begin(), intensities.end(),
                                [](std::uint8_t level) { return level != 0; }) > 100,
                  c.intensities);

        triggers = run.triggerLines();
        EXPECT_NE(std::find(triggers.begin(), triggers.end(), "batch 1: 7 profiles"),
                  triggers.end())
            << ::testing::PrintToString(triggers);
    }
}

// A client that reads a batch more slowly than the emulator's interval still gets it whole, and
// the next one too: a batch comes an interval after the one before was last read from.
TEST_F(RunCommandTest, ItsEmulatorSendsEachBatchWholeToASlowReader) {
    const char* address = "127.0.175.13";
    // The batch lies unread from the moment its block is in the socket until the next request,
    // so the kit's digest of the block's tail counts: under ThreadSanitizer on a busy machine it
    // outlasted a 10 s interval. This one leaves room for more.
    constexpr int intervalMs = 15000;
    constexpr std::uint32_t batchPoints = 4500;  // read in blocks of at most 1000 profiles
    // Blocks are asked for this far apart, from one request to the next, so that the kit's time
    // for a block is part of a period, not added to it. Four periods outlast an interval.
    constexpr auto blockPeriod = std::chrono::milliseconds(3900);
    StartedRunCommand run(QString::fromLatin1(address),
                          {QStringLiteral("--batch-interval"), QString::number(intervalMs)},
                          Display::none, budget);
    ASSERT_TRUE(run.waitForEmulator()) << run.output();
    KitDevice kit(address, run.port());
    ASSERT_EQ(kit.open(), TRQ5_OK);
    ASSERT_EQ(kit.write(batchPointsItem, batchPoints), TRQ5_OK);
    ASSERT_EQ(kit.write(batchContentItem, 0), TRQ5_OK);
    ASSERT_EQ(kit.write(batchOnItem, 1), TRQ5_OK);

    std::vector<TRQ5_PROFILE_HEADER> headers(1000);
    std::uint32_t previousBatchNo = 0;
    for (int batch = 0; batch < 2; ++batch) {
        SCOPED_TRACE(batch == 0 ? "first batch" : "second batch");
        ASSERT_EQ(TRQ5_StartIOMeasure(KitDevice::id, budget.limitMs(stopLimitMs)), TRQ5_OK);
        TRQ5_BATCH_REQUEST request{};  // from the start
        std::uint32_t batchNo = 0;
        std::uint32_t read = 0;
        int blocks = 0;
        auto lastRequest = std::chrono::steady_clock::now();
        while (read < batchPoints) {
            if (read > 0) std::this_thread::sleep_until(lastRequest + blockPeriod);
            lastRequest = std::chrono::steady_clock::now();
            TRQ5_BATCH_RESPONSE response{};
            TRQ5_PROFILE_INFO info{};
            ASSERT_EQ(TRQ5_GetBatchSimpleArray(KitDevice::id, &request, &response, &info,
                                               headers.data(), nullptr, nullptr),
                      TRQ5_OK)
                << "after " << read << " profiles";
            if (read == 0) batchNo = response.dwGetBatchNo;
            ASSERT_EQ(response.dwGetBatchNo, batchNo) << "replaced after " << read << " profiles";
            ASSERT_EQ(response.dwGetBatchTopProfileNo, read);
            ASSERT_GT(response.byGetProfileCount, 0) << "after " << read << " profiles";
            for (std::uint32_t i = 0; i < response.byGetProfileCount; ++i)
                ASSERT_EQ(headers[i].frame_no, frameNumber(batchNo, batchPoints, read + i))
                    << "profile " << read + i << " of batch " << batchNo;
            read += response.byGetProfileCount;
            ++blocks;
            request.mode = 2;  // on from where the last block ended
            request.batch_no = static_cast<std::int32_t>(batchNo);
            request.profile_no = static_cast<std::int32_t>(read);
        }
        EXPECT_EQ(blocks, 5);
        if (previousBatchNo != 0) {
            EXPECT_EQ(batchNo, previousBatchNo + 1) << "a batch came and went unread";
        }
        previousBatchNo = batchNo;
    }
}

struct SignalRow {
    const char* name;
    const char* address;
    int signal;
    Display display;
    bool screenshot;
    bool whileXvfbStarts;  // as soon as xvfb-run runs, before the application
};

using SignalledRun = RunCommandRows<SignalRow>;

INSTANTIATE_TEST_SUITE_P(
    Rows, SignalledRun,
    ::testing::Values(
        SignalRow{"SigtermUnderItsOwnXvfb", "127.0.175.6", SIGTERM, Display::none, false, false},
        SignalRow{"SigintUnderItsOwnXvfb", "127.0.175.7", SIGINT, Display::none, false, false},
        SignalRow{"SighupUnderItsOwnXvfb", "127.0.175.8", SIGHUP, Display::none, false, false},
        SignalRow{"SigtermTakingAScreenshot", "127.0.175.9", SIGTERM, Display::none, true, false},
        SignalRow{"SigtermWhileXvfbRunStarts", "127.0.175.11", SIGTERM, Display::none, false, true},
        SignalRow{"SigtermOnTheDisplayItWasGiven", "127.0.175.10", SIGTERM, Display::kept, false,
                  false}),
    rowName<SignalRow>);

TEST_P(SignalledRun, EndsTheApplicationAndEverythingElseItStarted) {
    const SignalRow& c = GetParam();
    if (c.display == Display::kept && qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no DISPLAY";
    temp_dir shots;
    QStringList arguments;
    if (c.screenshot)
        arguments << QStringLiteral("--screenshot")
                  << QString::fromStdString((shots.path() / "shot.png").string());
    StartedRunCommand run(QString::fromLatin1(c.address), arguments, c.display, budget);
    ASSERT_TRUE(run.waitForProcessBelow(c.whileXvfbStarts ? isXvfbRun : isApplication))
        << run.output();
    const std::vector<SeenProcess> started = descendants(run.pid());
    if (c.display == Display::none && !c.whileXvfbStarts) {
        // Without -noreset the X server resets as its last client leaves, and refuses one
        // connecting at that moment.
        const auto xServer =
            std::find_if(started.begin(), started.end(),
                         [](const SeenProcess& seen) { return seen.name == "Xvfb"; });
        ASSERT_NE(xServer, started.end()) << "no Xvfb among " << names(started);
        EXPECT_THAT(commandLine(*xServer), ::testing::Contains("-noreset"));
    }

    ASSERT_EQ(::kill(run.pid(), c.signal), 0);
    ASSERT_TRUE(run.process.waitForFinished(budget.limitMs(stopLimitMs)))
        << "the script still runs; below it: " << names(descendants(run.pid()));
    EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process.exitCode(), 128 + c.signal) << run.output();
    std::vector<SeenProcess> left;
    EXPECT_TRUE(eventually_holds(
        [&] {
            left = workingIn(run.runFolder());
            for (const SeenProcess& seen : started)
                if (stillRuns(seen)) left.push_back(seen);
            return left.empty();
        },
        budget.limit(stopLimitMs)))
        << "left running: " << names(left) << "of " << names(started);
    for (const auto& entry : std::filesystem::directory_iterator(run.tempFolder()))
        EXPECT_NE(entry.path().filename().string().rfind("xvfb-run.", 0), 0u)
            << "xvfb-run's files were left: " << entry.path();
}

}  // namespace
