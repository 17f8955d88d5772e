// The interface language: the application's translation and Qt's are installed together, and a
// window has followed the change when the switch returns.
#include "app/interface_language.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include "support/qt_print.h"

namespace {

// Counts the LanguageChange events the widget receives, so the test can tell whether it was
// notified before apply returned.
class language_probe : public QWidget {
  public:
    int changes = 0;

  protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::LanguageChange) ++changes;
        // Passing the event on keeps QWidget's own handling.
        QWidget::changeEvent(event);
    }
};

// A non-native file dialog builds Qt's own widgets, so the Cancel text comes from Qt's
// translation; an empty string is returned if no button box is found.
QString fileDialogCancel() {
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    return buttons == nullptr ? QString() : buttons->button(QDialogButtonBox::Cancel)->text();
}

// The text of a standard Ok button also comes from Qt's translation, not the application's.
QString messageBoxOk() {
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok);
    return box.button(QMessageBox::Ok)->text();
}

TEST(InterfaceLanguage, InstallsTheApplicationsAndQtsTranslationsAndWindowsFollowAtOnce) {
    // Without Qt's Chinese translation file the Chinese cases cannot pass, so the test stops here;
    // English has no Qt translation file at all.
    ASSERT_TRUE(QFile::exists(InterfaceLanguage::qtTranslation(InterfaceLanguage::chinese)))
        << "Qt's Chinese translation (Debian's qttranslations5-l10n) is not installed";
    EXPECT_TRUE(InterfaceLanguage::qtTranslation(InterfaceLanguage::english).isEmpty());
    const struct {
        InterfaceLanguage::Language language;
        const char* nowSettings;
        const char* cancel;
        const char* ok;
    } cases[] = {
        {InterfaceLanguage::chinese, "实时设定", "取消", "确定"},
        {InterfaceLanguage::english, "NowSettings", "Cancel", "OK"},
        {InterfaceLanguage::chinese, "实时设定", "取消", "确定"},
    };
    // Chinese, then English, then Chinese again shows that switching back works too.
    language_probe window;
    {
        InterfaceLanguage language;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.nowSettings);
            const int before = window.changes;
            language.apply(c.language);
            // A count that rose before apply returned means the change reached the window at once,
            // without running the event loop.
            EXPECT_GT(window.changes, before) << "the window had not followed when apply returned";
            EXPECT_EQ(InterfaceLanguage::current(), c.language);
            // The application's translation maps the Chinese source text to "NowSettings" in
            // English and leaves it as it is in Chinese.
            EXPECT_EQ(QCoreApplication::translate("QtLineLaserClientClass", "实时设定"),
                      QString::fromUtf8(c.nowSettings));
            EXPECT_EQ(fileDialogCancel(), QString::fromUtf8(c.cancel));
            EXPECT_EQ(messageBoxOk(), QString::fromUtf8(c.ok));
        }
    }
    // Gone with its owner: Qt speaks English again.
    EXPECT_EQ(messageBoxOk(), QStringLiteral("OK"));
}

}  // namespace
