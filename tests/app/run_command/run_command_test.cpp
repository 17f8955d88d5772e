// The run command (scripts/run.sh) in its screenshot mode, without installing or building: it
// lays out the run folder, starts the sensor emulator, runs the application under Xvfb, saves
// the main window and stops the emulator again; settings.ini gets the emulator's address only
// where it has none.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QSettings>

#include "support/temp_dir.h"

namespace {

const QString script = QStringLiteral(CORVANE_TESTS_DIR "/../scripts/run.sh");
const QString buildDir = QStringLiteral(CORVANE_BUILD_DIR);
constexpr int scriptLimitMs = 180000;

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

ScriptRun runScript(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The test's own offscreen platform must not reach the application.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("bash"), QStringList{script, QStringLiteral("--no-build"),
                                                      QStringLiteral("--build-dir"), buildDir} +
                                              arguments);
    ScriptRun run;
    run.finished = process.waitForFinished(scriptLimitMs);
    if (!run.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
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

}  // namespace

TEST(RunCommandTest, SavesTheMainWindowAndLeavesAnAddressOfItsOwnAlone) {
    const struct {
        const char* name;
        const char* address;
        const char* existingSettings;  // nullptr: a new run folder
        const char* expectedIp;        // nullptr: the emulator's address
        bool english;
    } cases[] = {
        {"new run folder", "127.0.175.1", nullptr, nullptr, false},
        {"address of its own", "127.0.175.2",
         "[ConnectSetDialog]\nip=127.0.175.99\nport=4321\n\n[system]\nsupperSetEn=1\n",
         "127.0.175.99", false},
        {"group without the keys, in English", "127.0.175.3",
         "[ConnectSetDialog]\n\n[SHOWLANGUAGE]\nIndex=0\n", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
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
        const ScriptRun run = runScript(arguments);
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
}

TEST(RunCommandTest, StopsWithTheEmulatorsMessageWhenThePortIsTaken) {
    const QString address = QStringLiteral("127.0.175.4");
    const Listener occupant(address);
    ASSERT_NE(occupant.port(), 0);
    temp_dir folder;
    const QString runFolder = QString::fromStdString((folder.path() / "run").string());
    const QString shot = QString::fromStdString((folder.path() / "shot.png").string());

    const ScriptRun run =
        runScript({QStringLiteral("--run-folder"), runFolder, QStringLiteral("--address"), address,
                   QStringLiteral("--port"), QString::number(occupant.port()),
                   QStringLiteral("--screenshot"), shot});
    ASSERT_TRUE(run.finished);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains(QStringLiteral("sensor-emulator:")))
        << run.output.toStdString();
    EXPECT_FALSE(QFile::exists(shot)) << "the application must not start";
}
