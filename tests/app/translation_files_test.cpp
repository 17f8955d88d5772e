// The translation sources against the code: lupdate, run on a copy of the sources as
// scripts/update-translations.sh runs it, must find an English form for every text, and the
// English forms must keep what the code fills in or parses (arguments, file patterns); and no
// Chinese literal of the interface may bypass the translator.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/cjk_text.h"
#include "support/qt_print.h"
#include "support/temp_dir.h"
#include "support/ts_messages.h"

namespace {

namespace fs = std::filesystem;

const fs::path sourceRoot = fs::path(CORVANE_TESTS_DIR).parent_path();
const char* const englishFile = "resources/translations/Translation_en.ts";
const char* const chineseFile = "resources/translations/Translation_zh.ts";

// The texts of a translation file that lupdate found in the code and that have no finished
// translation.
QStringList untranslated(const std::vector<ts_message>& messages) {
    QStringList texts;
    for (const ts_message& m : messages) {
        if (!m.retired() && !m.finished()) texts << m.where();
    }
    return texts;
}

// The texts lupdate found in the code, sorted.
QStringList current(const std::vector<ts_message>& messages) {
    QStringList texts;
    for (const ts_message& m : messages) {
        if (!m.retired()) texts << m.where();
    }
    texts.sort();
    return texts;
}

// The application's sources and translation files, copied, so that lupdate may rewrite them.
class source_copy {
  public:
    source_copy() {
        for (const char* folder : {"app", "views", "settings", "scripts", "resources"}) {
            fs::copy(sourceRoot / folder, dir.path() / folder, fs::copy_options::recursive);
        }
    }

    void write(const std::string& relative, const std::string& text) const {
        std::ofstream(dir.path() / relative) << text;
    }

    // Runs the update script on the copy; what went wrong, empty when it ran.
    QString update() const {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LUPDATE", CORVANE_LUPDATE);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        const QString root = QString::fromStdString(dir.path().string());
        process.start("bash", {root + "/scripts/update-translations.sh", root});
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished(5000);
            return "the update script did not finish within two minutes";
        }
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            return "the update script failed: " + QString::fromLocal8Bit(process.readAll());
        }
        return {};
    }

    std::vector<ts_message> messages(const char* file) const {
        return readMessages(dir.path() / file);
    }

  private:
    temp_dir dir;
};

TEST(TranslationFiles, EveryTextOfTheSourcesHasAFinishedEnglishFormAndNoChineseOne) {
    const struct {
        const char* name;
        const char* file;  // planted into the copy; null: the sources as they are
        const char* text;
        QStringList untranslated;
    } cases[] = {
        {"the sources as they are", nullptr, nullptr, {}},
        {"a new message of a page",
         "views/profile/planted_notice.cpp",
         "#include <QCoreApplication>\n"
         "QString plantedNotice() {\n"
         "    return QCoreApplication::translate(\"OutlineChartWidget\", \"新的提示\");\n"
         "}\n",
         {"OutlineChartWidget: 新的提示"}},
        {"a new label of a settings form",
         "settings/planted_form.ui",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n"
         " <class>PlantedForm</class>\n"
         " <widget class=\"QWidget\" name=\"PlantedForm\">\n"
         "  <widget class=\"QLabel\" name=\"label\">\n"
         "   <property name=\"text\"><string>新的标签</string></property>\n"
         "  </widget>\n </widget>\n</ui>\n",
         {"PlantedForm: 新的标签"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        source_copy copy;
        if (c.file) copy.write(c.file, c.text);
        const QString failure = copy.update();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();

        const std::vector<ts_message> english = copy.messages(englishFile);
        EXPECT_EQ(untranslated(english), c.untranslated);
        // The Chinese file lists the same texts and translates none: the sources are Chinese.
        const std::vector<ts_message> chinese = copy.messages(chineseFile);
        EXPECT_EQ(current(chinese), current(english));
        for (const ts_message& m : chinese) {
            EXPECT_TRUE(m.translation.isEmpty()) << m.where().toStdString();
        }
    }
}

// What the code fills into a text or reads back out of it.
QStringList markers(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("%\\d+|\\(\\*\\.[^)\\s]+\\)|;;"));
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();) found << it.next().captured();
    found.sort();
    return found;
}

TEST(TranslationFiles, EnglishFormsKeepArgumentsFilePatternsAndFilterSeparators) {
    const std::vector<ts_message> english = readMessages(sourceRoot / englishFile);
    int withMarkers = 0;
    for (const ts_message& m : english) {
        if (!m.finished()) continue;
        SCOPED_TRACE(m.where().toStdString());
        EXPECT_EQ(markers(m.translation), markers(m.source)) << m.translation.toStdString();
        if (!markers(m.source).isEmpty()) ++withMarkers;
    }
    // The status bar's counters and the export dialogs' filters are among them.
    EXPECT_GE(withMarkers, 5);
}

// The string literals of a C++ source with what stands before each, comments left out: the
// code before a literal keeps earlier literals as "".
struct literal {
    QString text;
    QString before;
    int line;
};

std::vector<literal> literalsOf(const QString& code) {
    std::vector<literal> found;
    QString kept;
    int line = 1;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        const QChar next = i + 1 < code.size() ? code[i + 1] : QChar();
        if (c == '\n') ++line;
        if (c == '/' && next == '/') {
            while (i < code.size() && code[i] != '\n') ++i;
            --i;
        } else if (c == '/' && next == '*') {
            for (i += 2; i + 1 < code.size() && !(code[i] == '*' && code[i + 1] == '/'); ++i) {
                if (code[i] == '\n') ++line;
            }
            ++i;
        } else if (c == '"' || c == '\'') {
            QString text;
            for (++i; i < code.size() && code[i] != c; ++i) {
                if (code[i] == '\\' && i + 1 < code.size()) text += code[i++];
                text += code[i];
            }
            if (c == '"') found.push_back({text, kept, line});
            kept += QString(c) + c;
        } else {
            kept += c;
        }
    }
    return found;
}

// Whether a literal is handed to the translator: tr( or QT_TR_NOOP( right before it, or
// translate( / QT_TRANSLATE_NOOP( with its context, literals of the same concatenation between.
bool translated(const literal& l) {
    static const QRegularExpression call(
        QStringLiteral("(?:\\btr\\s*\\(|\\bQT_TR_NOOP\\s*\\(|\\b(?:translate|QT_TRANSLATE_NOOP)\\s*"
                       "\\(\\s*\"\"\\s*,)"
                       "(?:\\s*\"\")*\\s*$"));
    return l.before.contains(call);
}

TEST(TranslationFiles, EveryChineseLiteralOfTheInterfaceGoesThroughTheTranslator) {
    // Chinese that is no interface text, or is shown before a translator exists.
    const struct {
        const char* file;
        const char* why;
    } exceptions[] = {
        {"app/client/batch_reading.cpp", "log lines of the batch reader"},
        {"app/shell/application_start.cpp", "the start-up box shows before any translator"},
        {"app/font_substitutes.cpp", "a font family name"},
    };
    QStringList untranslatedLiterals;
    int checked = 0;
    for (const char* folder : {"app", "views", "settings"}) {
        QDirIterator files(QString::fromStdString((sourceRoot / folder).string()), {"*.cpp", "*.h"},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QString relative = path.mid(static_cast<int>(sourceRoot.string().size()) + 1);
            if (std::any_of(std::begin(exceptions), std::end(exceptions),
                            [&](const auto& e) { return relative == e.file; })) {
                continue;
            }
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            for (const literal& l : literalsOf(QString::fromUtf8(file.readAll()))) {
                if (!containsCjk(l.text)) continue;
                ++checked;
                if (!translated(l)) {
                    untranslatedLiterals
                        << QStringLiteral("%1:%2: \"%3\"").arg(relative).arg(l.line).arg(l.text);
                }
            }
        }
    }
    EXPECT_EQ(untranslatedLiterals, QStringList());
    EXPECT_GT(checked, 100);
}

TEST(TranslationFiles, TheLiteralScanTellsTranslatedFromPlainTexts) {
    const struct {
        const char* code;
        bool translated;
    } cases[] = {
        {"setText(tr(\"通信失败!\"));", true},
        {"notice(QT_TR_NOOP(\"未连接控制器!\"));", true},
        {"QCoreApplication::translate(\"HeightView\", \"没有数据!\")", true},
        {"QT_TRANSLATE_NOOP(\"Ctx\", \"开始\")", true},
        {"tr(\"第一行\"\n   \"第二行\")", true},
        {"setText(QStringLiteral(\"加载中\"));", false},
        {"setWindowTitle(\"关于\");", false},
        {"translate(\"HeightView\", text) + \"保存\"", false},
        {"// tr(\"注释\")\nsetText(\"正文\");", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const std::vector<literal> literals = literalsOf(QString::fromUtf8(c.code));
        std::vector<bool> seen;
        for (const literal& l : literals) {
            if (containsCjk(l.text)) seen.push_back(translated(l));
        }
        ASSERT_FALSE(seen.empty());
        for (const bool t : seen) EXPECT_EQ(t, c.translated);
    }
}

}  // namespace
