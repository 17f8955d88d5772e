// The embedded application style sheet: Qt understands every declaration of it (an unknown
// property or a value Qt cannot read is dropped with a warning, and its look is lost), and
// start-up can read it as Latin-1.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <memory>

namespace {

const QString styleSheetPath = QStringLiteral(":/res/res/LineLaserQss.qss");

QStringList warnings;

// Qt reports an unknown property as a debug message, a value it cannot read as a warning:
// every kind counts.
void collectWarnings(QtMsgType, const QMessageLogContext&, const QString& message) {
    warnings << message;
}

// Qt's messages while the test runs.
class CollectedWarnings {
  public:
    CollectedWarnings() : previous_(qInstallMessageHandler(collectWarnings)) { warnings.clear(); }
    ~CollectedWarnings() { qInstallMessageHandler(previous_); }
    QString text() const { return warnings.join(QLatin1Char('\n')); }

  private:
    QtMessageHandler previous_;
};

QByteArray styleSheetBytes() {
    QFile file(styleSheetPath);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

struct Rule {
    QString widgetType;  // of the last element the selectors name
    QString body;
};

QVector<Rule> rules(const QString& sheet) {
    QString text = sheet;
    text.remove(QRegularExpression(QStringLiteral(R"(/\*.*?\*/)"),
                                   QRegularExpression::DotMatchesEverythingOption));
    QVector<Rule> found;
    const QRegularExpression rule(QStringLiteral(R"(([^{}]*)\{([^}]*)\})"));
    for (auto match = rule.globalMatch(text); match.hasNext();) {
        const auto next = match.next();
        for (const QString& selector : next.captured(1).split(QLatin1Char(','))) {
            const QString last = selector.simplified().section(QLatin1Char(' '), -1);
            const QString type = last.section(QRegularExpression(QStringLiteral("[#:]")), 0, 0);
            found.append({type, next.captured(2)});
        }
    }
    return found;
}

std::unique_ptr<QWidget> widgetOf(const QString& type) {
    if (type == QLatin1String("QPushButton"))
        return std::make_unique<QPushButton>(QStringLiteral("text"));
    if (type == QLatin1String("QLabel")) return std::make_unique<QLabel>(QStringLiteral("text"));
    if (type == QLatin1String("QWidget")) return std::make_unique<QWidget>();
    if (type == QLatin1String("QMainWindow")) return std::make_unique<QMainWindow>();
    if (type == QLatin1String("QTableWidget") || type == QLatin1String("QHeaderView"))
        return std::make_unique<QTableWidget>(2, 2);
    return nullptr;
}

}  // namespace

TEST(StyleSheetTest, IsPlainAsciiForItsLatin1Reading) {
    const QByteArray bytes = styleSheetBytes();
    ASSERT_FALSE(bytes.isEmpty());
    for (int i = 0; i < bytes.size(); ++i)
        ASSERT_TRUE(bytes[i] > 0 && static_cast<unsigned char>(bytes[i]) < 128) << "byte " << i;
}

TEST(StyleSheetTest, EveryDeclarationIsUnderstood) {
    const QVector<Rule> found = rules(QString::fromLatin1(styleSheetBytes()));
    ASSERT_GT(found.size(), 50);
    for (const Rule& rule : found) {
        SCOPED_TRACE(
            (rule.widgetType + QLatin1Char('{') + rule.body + QLatin1Char('}')).toStdString());
        std::unique_ptr<QWidget> widget = widgetOf(rule.widgetType);
        ASSERT_TRUE(widget) << "no widget to try the rule on";
        // The declarations on a plain widget of the rule's type, in its plain state: pseudo
        // states and sub-controls only choose when a rule applies.
        const QString typeOnly = rule.widgetType == QLatin1String("QHeaderView")
                                     ? QStringLiteral("QHeaderView::section")
                                     : rule.widgetType;
        CollectedWarnings collected;
        widget->setStyleSheet(typeOnly + QLatin1Char('{') + rule.body + QLatin1Char('}'));
        widget->resize(120, 60);
        widget->grab();
        EXPECT_TRUE(warnings.isEmpty()) << collected.text().toStdString();
    }
}

TEST(StyleSheetTest, TheWholeSheetParsesOnTheApplication) {
    CollectedWarnings collected;
    qApp->setStyleSheet(QString::fromLatin1(styleSheetBytes()));
    QMainWindow window;
    window.setObjectName(QStringLiteral("QtLineLaserClientClass"));
    auto* top = new QWidget(&window);
    top->setObjectName(QStringLiteral("horizontalWidget_top"));
    auto* start = new QPushButton(QStringLiteral("start"), top);
    start->setObjectName(QStringLiteral("pushButton_start"));
    window.setCentralWidget(top);
    window.resize(300, 200);
    window.grab();
    start->setEnabled(false);
    window.grab();
    qApp->setStyleSheet(QString());
    EXPECT_TRUE(warnings.isEmpty()) << collected.text().toStdString();
}
