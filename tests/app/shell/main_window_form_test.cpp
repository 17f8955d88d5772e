/*
 * Checks the generated main-window form against fixed tables: widget names, classes, sizes,
 * parents, layout positions and texts; layout spacings, margins and trailing spacers; menus and
 * their actions; the English and Chinese translations; and the application style sheet. FormWindow
 * builds a fresh form for each test, and formTexts gathers every visible text by object name so
 * that whole-form snapshots can be compared. AppliedStyleSheet sets the application-wide sheet for
 * the span of one test and clears it afterwards.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLayout>
#include <QMainWindow>
#include <QSpacerItem>
#include <QTranslator>
#include <map>

#include "support/cjk_text.h"
#include "support/installed_translation.h"
#include "support/message_capture.h"
#include "support/qt_print.h"
#include "ui_qt_line_laser_client.h"

namespace {

// 2^24 − 1, the largest size Qt allows a widget; maximumSize reports it in any direction that has
// no limit.
constexpr int unbounded = 16777215;

// A bare main window with the form set up on it in the constructor; the Ui object holds only
// pointers into the widget tree, which the window owns.
struct FormWindow {
    FormWindow() { form.setupUi(&window); }

    template <typename T>
    T* child(const char* name) {
        // Searches recursively by object name, so any widget or action in the tree can be reached;
        // yields nullptr when the name or the type does not match.
        return window.findChild<T*>(QLatin1String(name));
    }

    QMainWindow window;
    Ui_QtLineLaserClientClass form;
};

// Every user-visible text of the form by object name (combo items as "name[i]").
std::map<QString, QString> formTexts(QMainWindow& window) {
    // Keys are object names, so a later kind of object overwrites an earlier one with the same
    // name; actions without a name are left out.
    std::map<QString, QString> texts;
    texts[QStringLiteral("window")] = window.windowTitle();
    for (auto* action : window.findChildren<QAction*>()) {
        if (!action->objectName().isEmpty()) texts[action->objectName()] = action->text();
    }
    for (auto* menu : window.findChildren<QMenu*>()) texts[menu->objectName()] = menu->title();
    for (auto* button : window.findChildren<QAbstractButton*>()) {
        texts[button->objectName()] = button->text();
    }
    for (auto* label : window.findChildren<QLabel*>()) texts[label->objectName()] = label->text();
    for (auto* combo : window.findChildren<QComboBox*>()) {
        for (int i = 0; i < combo->count(); ++i) {
            // Each combo item gets its own key, e.g. "comboBox_selectno[3]", so the item texts are
            // compared too and not only the current one.
            texts[QStringLiteral("%1[%2]").arg(combo->objectName()).arg(i)] = combo->itemText(i);
        }
    }
    return texts;
}

// The application style sheet for one test.
class AppliedStyleSheet {
  public:
    // The sheet is set on qApp, so it reaches every widget created while this object lives.
    explicit AppliedStyleSheet(const QString& sheet) { qApp->setStyleSheet(sheet); }
    // Clears the sheet so that later tests in the same process build unstyled widgets.
    ~AppliedStyleSheet() { qApp->setStyleSheet(QString()); }
};

const QString styleSheetPath = QStringLiteral(":/res/res/LineLaserQss.qss");

TEST(MainWindowFormTest, BuildsTheWidgetTreeWithItsNamesSizesAndTexts) {
    const QSize none(0, 0);
    const QSize unboundedSize(unbounded, unbounded);
    // Top-bar buttons share this minimum; only the last two also keep it as their maximum.
    const QSize bar(64, 56);  // the large buttons of the top bar
    // Those shown grow with a longer text.
    const QSize growingBar(unbounded, 56);
    // One row per widget: its class, size limits, text, parent and place in the parent's layout;
    // rows are checked in table order.
    const struct {
        const char* name;
        const char* className;
        QSize minimum;
        QSize maximum;
        const char* text;  // nullptr: the widget has no text
        const char* parent;
        int layoutIndex;  // position in the parent's layout, -1 for none
    } widgets[] = {
        // clang-format off
        {"centralWidget", "QWidget", none, unboundedSize, nullptr, "QtLineLaserClientClass", -1},
        {"horizontalWidget_top", "QWidget", {0, 60}, {unbounded, 60}, nullptr, "centralWidget", 0},
        {"pushButton_start", "QPushButton", bar, growingBar, "开始监控", "horizontalWidget_top", 0},
        {"pushButton_end", "QPushButton", bar, growingBar, "暂停", "horizontalWidget_top", 1},
        {"pushButton_nowset", "QPushButton", bar, growingBar, "实时设定", "horizontalWidget_top", 2},
        {"widget_2", "QWidget", none, unboundedSize, nullptr, "horizontalWidget_top", 3},
        {"widget_hr", "QWidget", {1, 48}, {1, 48}, nullptr, "widget_2", 0},
        {"pushButton_view_outline", "QPushButton", bar, growingBar, "轮廓", "horizontalWidget_top", 4},
        {"pushButton_view_height", "QPushButton", bar, growingBar, "高度图", "horizontalWidget_top", 5},
        {"pushButton_view_3d", "QPushButton", bar, bar, "3d图", "horizontalWidget_top", 6},
        {"pushButton_view_math", "QPushButton", bar, bar, "3d测量", "horizontalWidget_top", 7},
        {"horizontalWidget_content", "QWidget", none, unboundedSize, nullptr, "centralWidget", 1},
        {"widget", "QWidget", none, unboundedSize, nullptr, "horizontalWidget_content", 0},
        {"mdiArea", "QMdiArea", none, unboundedSize, nullptr, "widget", 0},
        {"horizontalWidget_btm", "QWidget", {0, 35}, {unbounded, 35}, nullptr, "centralWidget", 2},
        {"comboBox_selectno", "QComboBox",
         {100, 25}, {100, 25}, "选择程序NO.0", "horizontalWidget_btm", 0},
        {"pushButton_inputlis", "QPushButton",
         {78, 25}, {78, 25}, "输入触发", "horizontalWidget_btm", 1},
        {"pushButton_clearcache", "QPushButton",
         {70, 25}, {70, 25}, "清除缓存", "horizontalWidget_btm", 2},
        {"widget_status_bar", "QWidget", {0, 24}, {unbounded, 24}, nullptr, "centralWidget", 3},
        {"label_sb_lmodel", "QLabel", {80, 0}, {unbounded, unbounded}, "--", "widget_status_bar", 0},
        {"label_sb_connstr", "QLabel",
         {140, 0}, {unbounded, unbounded}, "未连接...", "widget_status_bar", 1},
        {"label_sb_frame", "QLabel", {140, 0}, {unbounded, unbounded}, "--", "widget_status_bar", 2},
        {"label_sb_row", "QLabel", {140, 0}, {unbounded, unbounded}, "--", "widget_status_bar", 3},
        {"label_sb_sdkversion", "QLabel",
         {80, 0}, {unbounded, unbounded}, "SDK:0.0.0.0", "widget_status_bar", 4},
        {"label_sb_sn", "QLabel", {240, 0}, {unbounded, unbounded}, "--", "widget_status_bar", 5},
        {"label_sb_fpga_version", "QLabel",
         {120, 0}, {unbounded, unbounded}, "--", "widget_status_bar", 6},
        {"menuBar", "QMenuBar", none, unboundedSize, nullptr, "QtLineLaserClientClass", -1},
        // clang-format on
    };
    FormWindow w;
    EXPECT_EQ(w.window.objectName(), "QtLineLaserClientClass");
    // The form's own size and menu-bar geometry, read before the window is ever shown.
    EXPECT_EQ(w.window.size(), QSize(1020, 800));
    EXPECT_EQ(w.window.windowTitle(), "Corvane_v1.0.0");
    EXPECT_EQ(w.window.centralWidget(), w.form.centralWidget);
    EXPECT_EQ(w.window.menuBar(), w.form.menuBar);
    EXPECT_EQ(w.form.menuBar->geometry(), QRect(0, 0, 1020, 24));

    for (const auto& row : widgets) {
        SCOPED_TRACE(row.name);
        auto* widget = w.child<QWidget>(row.name);
        ASSERT_NE(widget, nullptr);
        // Compares the exact class name, so a subclass in the form fails the row.
        EXPECT_STREQ(widget->metaObject()->className(), row.className);
        EXPECT_EQ(widget->minimumSize(), row.minimum);
        EXPECT_EQ(widget->maximumSize(), row.maximum);
        ASSERT_NE(widget->parentWidget(), nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), row.parent);
        // Widgets placed directly on the main window (centralWidget, menuBar) are in no layout and
        // skip this check.
        if (row.layoutIndex >= 0) {
            ASSERT_NE(widget->parentWidget()->layout(), nullptr);
            EXPECT_EQ(widget->parentWidget()->layout()->indexOf(widget), row.layoutIndex);
        }
        if (row.text) {
            // The text is read by widget kind; a combo's text is its current item, which is item 0
            // right after setup.
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                EXPECT_EQ(button->text(), row.text);
            } else if (auto* label = qobject_cast<QLabel*>(widget)) {
                EXPECT_EQ(label->text(), row.text);
            } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
                EXPECT_EQ(combo->currentText(), row.text);
            } else {
                // A row that gives text for a widget of any other kind is itself an error in the
                // table.
                ADD_FAILURE() << "no text to compare";
            }
        }
    }
}

TEST(MainWindowFormTest, KeepsAnObjectNameTheWindowAlreadyHas) {
    QMainWindow window;
    window.setObjectName(QStringLiteral("named"));
    Ui_QtLineLaserClientClass form;
    // setupUi sets the window's object name only when it is empty, so a name given beforehand
    // survives.
    form.setupUi(&window);
    EXPECT_EQ(window.objectName(), "named");
}

TEST(MainWindowFormTest, LaysOutWithItsSpacingsMarginsAndSpacers) {
    FormWindow w;
    // Margins that the form leaves unset fall back to the style's layout margin, so the expected
    // status-bar value is read from the style and not fixed.
    const int styleSide =
        w.form.widget_status_bar->style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    const struct {
        const char* name;
        const char* className;
        const char* owner;
        int spacing;
        QMargins margins;
        bool endsWithSpacer;
    } layouts[] = {
        {"verticalLayout", "QVBoxLayout", "centralWidget", 3, {0, 0, 0, 0}, false},
        {"horizontalLayout", "QHBoxLayout", "horizontalWidget_top", 6, {2, 2, 2, 2}, true},
        {"horizontalLayout_3", "QHBoxLayout", "widget_2", 6, {18, 0, 18, 0}, false},
        {"verticalLayout_2", "QVBoxLayout", "horizontalWidget_content", 1, {0, 0, 0, 0}, false},
        {"horizontalLayout_7", "QHBoxLayout", "widget", 6, {6, 6, 6, 6}, false},
        {"horizontalLayout_4", "QHBoxLayout", "horizontalWidget_btm", 6, {12, 0, 0, 0}, true},
        {"horizontalLayout_2",
         "QHBoxLayout",
         "widget_status_bar",
         6,
         {styleSide, 0, styleSide, 0},
         true},
    };
    for (const auto& row : layouts) {
        SCOPED_TRACE(row.name);
        auto* owner = w.child<QWidget>(row.owner);
        ASSERT_NE(owner, nullptr);
        QLayout* layout = owner->layout();
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->objectName(), row.name);
        EXPECT_STREQ(layout->metaObject()->className(), row.className);
        EXPECT_EQ(layout->spacing(), row.spacing);
        EXPECT_EQ(layout->contentsMargins(), row.margins);
        // Only the last item of each layout is inspected; a spacer elsewhere does not count.
        QLayoutItem* last = layout->itemAt(layout->count() - 1);
        QSpacerItem* spacer = last->spacerItem();
        EXPECT_EQ(spacer != nullptr, row.endsWithSpacer);
        if (spacer) {
            // Every trailing spacer is the default horizontal one: hint 40×20, expanding across,
            // minimum up and down.
            EXPECT_EQ(spacer->sizeHint(), QSize(40, 20));
            EXPECT_EQ(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
            EXPECT_EQ(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
        }
    }

    // Only a few widgets carry a sheet of their own; the central widget has none.
    EXPECT_EQ(w.form.centralWidget->styleSheet(), "");
    EXPECT_EQ(w.form.widget_hr->styleSheet(), "QWidget{\nbackground-color: #FFC4C4C4;\n}");
    EXPECT_EQ(w.form.comboBox_selectno->styleSheet(),
              "QMainWindow#QtLineLaserClientClass QComboBox:hover {\n"
              "    background-color: rgba(240, 240, 240, 20);\n"
              "    color: rgb(255, 255, 255);\n}");
    EXPECT_EQ(w.form.label_sb_fpga_version->styleSheet(),
              "QWidget#widget_status_bar QLabel#label_sb_fpga_version{\n    border: 0px;\n}");
    // Items 0 to 7 read "选择程序NO.0" to "选择程序NO.7"; the test on the stored program relies on there
    // being no item 9.
    ASSERT_EQ(w.form.comboBox_selectno->count(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(w.form.comboBox_selectno->itemText(i), QStringLiteral("选择程序NO.%1").arg(i));
    }
}

TEST(MainWindowFormTest, PutsTheActionsIntoTheSixMenus) {
    FormWindow w;
    const struct {
        const char* name;
        const char* text;
        bool checkable;
        const char* menu;
    } actions[] = {
        {"actionchinese", "中文", true, "menu_4"},
        {"actionenglish", "english", true, "menu_4"},
        {"actionOUT", "输出窗口", true, "menu_3"},
        {"actionNOWLINES", "轮廓窗口", true, "menu_3"},
        {"actionNOWMODEL", "高度图窗口", false, "menu_3"},
        {"actiontcpset", "通信设置", false, "menu_6"},
        {"actionaboutqt", "QT", false, "menu_5"},
        {"actionaboutkv", "关于", false, "menu_5"},
        {"actionconnedit", "通信修改", false, "menu_6"},
        {"action_close", "退出", false, "menu"},
    };
    for (const auto& row : actions) {
        SCOPED_TRACE(row.name);
        auto* action = w.child<QAction>(row.name);
        ASSERT_NE(action, nullptr);
        // Every action is owned by the window and is only added to a menu, so a menu's removal
        // leaves the action alive.
        EXPECT_EQ(action->parent(), &w.window);
        EXPECT_EQ(action->text(), row.text);
        EXPECT_EQ(action->isCheckable(), row.checkable);
        auto* menu = w.child<QMenu>(row.menu);
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->actions().contains(action));
    }

    const struct {
        const char* name;
        const char* title;
        // Entries are object names in menu order; a separator has no name and is written as "-".
        QStringList entries;  // "-" a separator
    } menus[] = {
        {"menu", "文件", {"-", "action_close"}},
        {"menu_6", "通信", {"actiontcpset", "actionconnedit"}},
        {"menu_2", "设定", {}},
        {"menu_3", "显示", {"actionOUT", "actionNOWLINES", "actionNOWMODEL"}},
        {"menu_4", "语言", {"actionchinese", "actionenglish"}},
        {"menu_5", "帮助", {"actionaboutqt", "actionaboutkv"}},
    };
    const QList<QAction*> bar = w.form.menuBar->actions();
    ASSERT_EQ(bar.size(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(menus[i].name);
        auto* menu = w.child<QMenu>(menus[i].name);
        ASSERT_NE(menu, nullptr);
        // The bar's actions are the menus' own actions, in this table's order from left to right.
        EXPECT_EQ(bar[i], menu->menuAction());
        EXPECT_EQ(menu->title(), menus[i].title);
        QStringList entries;
        for (QAction* action : menu->actions()) {
            entries << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
        }
        EXPECT_EQ(entries, menus[i].entries);
    }
}

TEST(MainWindowFormTest, EnglishKeepsItsSevenEntriesAndTranslatesEveryOtherText) {
    FormWindow w;
    // Snapshot of the untranslated texts, used at the end to prove the form can be switched back.
    const std::map<QString, QString> chinese = formTexts(w.window);
    {
        installed_translation english(englishTranslation);
        ASSERT_TRUE(english.loaded());
        // Translation only takes effect through retranslateUi; a translator being installed does
        // not change the texts already set.
        w.form.retranslateUi(&w.window);
        const std::map<QString, QString> translated = formTexts(w.window);
        // Translation changes only texts, so the same set of names must come back.
        ASSERT_EQ(translated.size(), chinese.size());

        // Form texts whose English is checked here.
        const std::map<QString, QString> kept = {{"pushButton_nowset", "NowSettings"},
                                                 {"menu", "file"},
                                                 {"menu_2", "settings"},
                                                 {"menu_3", "View"},
                                                 {"menu_4", "language"},
                                                 {"menu_5", "help"}};
        for (const auto& [name, text] : kept)
            EXPECT_EQ(translated.at(name), text) << name.toStdString();
        // The seventh entry matches no text of the form.
        EXPECT_EQ(QCoreApplication::translate("QtLineLaserClientClass", "开始"), "Start");

        for (const auto& [name, text] : translated) {
            // A language menu names each language in its own script.
            if (name == "actionchinese") continue;
            EXPECT_FALSE(containsCjk(text)) << name.toStdString() << ": " << text.toStdString();
        }
        EXPECT_EQ(translated.at("pushButton_start"), "Start");
        EXPECT_EQ(translated.at("pushButton_end"), "Pause");
        EXPECT_EQ(translated.at("label_sb_connstr"), "Not connected...");
    }
    // Once the translator is removed at the end of the scope, retranslateUi restores every
    // original text.
    w.form.retranslateUi(&w.window);
    EXPECT_EQ(formTexts(w.window), chinese);
}

TEST(MainWindowFormTest, TheChineseTranslationIsPresentAndEmpty) {
    QTranslator chinese;
    ASSERT_TRUE(chinese.load(chineseTranslation));
    // The file loads but holds no messages, so the form's own texts are shown unchanged.
    EXPECT_TRUE(chinese.isEmpty());
}

TEST(MainWindowFormTest, TheStyleSheetParsesAndStylesTheMainWindow) {
    QFile file(styleSheetPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_FALSE(bytes.isEmpty());
    // Read as Latin-1 up to the first NUL at start-up: only ASCII reads the same.
    for (int i = 0; i < bytes.size(); ++i) {
        // char is signed on the usual platforms, so bytes of 0x80 and up read as negative and fail
        // here along with NUL.
        ASSERT_TRUE(bytes[i] > 0) << "byte " << i << " is not ASCII or is NUL";
    }

    message_capture messages;
    // Applied before the form is built, so every widget is polished with the sheet from the start.
    AppliedStyleSheet sheet(QString::fromLatin1(bytes));
    FormWindow w;
    w.window.show();
    // The program combo's own sheet is read when the mouse is over it.
    w.form.comboBox_selectno->setAttribute(Qt::WA_UnderMouse);
    // Parse errors are only reported when a rule is first applied, so the hover rule has to be
    // drawn once before the captured messages are inspected.
    w.form.comboBox_selectno->grab();
    const QImage shot = w.window.grab().toImage();
    for (const QString& message : messages.taken()) {
        EXPECT_FALSE(message.contains("QCssParser")) << message.toStdString();
        EXPECT_FALSE(message.contains("Could not parse")) << message.toStdString();
    }

    // Bars: a spot of each that no child covers (spacer ends and layout margins).
    const auto colourAt = [&](QWidget* widget, QPoint local) {
        // Maps a point in a child's coordinates to the window's, then reads that pixel from the
        // grabbed image.
        return QColor(shot.pixel(widget->mapTo(&w.window, local))).rgb();
    };
    QWidget* top = w.form.horizontalWidget_top;
    QWidget* status = w.form.widget_status_bar;
    EXPECT_EQ(colourAt(top, {top->width() - 3, top->height() / 2}), qRgb(232, 232, 232));
    // Point (2, 2) lies inside the 6-pixel margin of horizontalLayout_7, where only the widget's
    // own background shows.
    EXPECT_EQ(colourAt(w.form.widget, {2, 2}), qRgb(208, 208, 208));
    EXPECT_EQ(colourAt(status, {status->width() - 3, status->height() / 2}), qRgb(255, 255, 255));
    // The grey rule of the form's own sheet.
    EXPECT_EQ(colourAt(w.form.widget_hr, {0, 10}), qRgb(0xC4, 0xC4, 0xC4));

    // Colours with alpha are checked through the palette, since a grabbed pixel would already be
    // blended.
    EXPECT_EQ(w.form.label_sb_row->palette().color(QPalette::WindowText), QColor(0, 0, 0, 0x80));
    EXPECT_EQ(w.form.pushButton_nowset->palette().color(QPalette::ButtonText),
              QColor(0, 0, 0, 0xCC));
    QFont labelFont = w.form.label_sb_row->font();
    // The size is set in pixels, so pointSize would not give 12.
    EXPECT_EQ(labelFont.pixelSize(), 12);
}

}  // namespace
