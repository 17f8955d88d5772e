#include "settings/real_time_setting_dlg.h"

#include <gtest/gtest.h>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

namespace {

// Every way the dialog can go away clears the owner's pointer and reports once, then the
// dialog is deleted.
TEST(RealTimeSettingDlg, ClosingNullsTheOwnerAndReportsOnceThenDeletesItself) {
    const struct {
        const char* what;
        void (*close)(RealTimeSettingDlg&);
    } cases[] = {
        {"close()", [](RealTimeSettingDlg& d) { d.close(); }},
        {"reject (Escape)", [](RealTimeSettingDlg& d) { d.reject(); }},
        {"accept", [](RealTimeSettingDlg& d) { d.accept(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RealTimeSettingDlg* owner = new RealTimeSettingDlg;
        EXPECT_EQ(owner->windowTitle(), QStringLiteral("实时设定编辑"));
        QPointer<RealTimeSettingDlg> alive(owner);
        owner->ownerSlot = &owner;
        QSignalSpy closed(owner, &RealTimeSettingDlg::signal_changeProce);
        QTimer::singleShot(0, owner, [&, dialog = owner] { c.close(*dialog); });
        owner->exec();
        EXPECT_EQ(owner, nullptr);
        ASSERT_EQ(closed.count(), 1);
        EXPECT_FALSE(closed.front().front().toBool());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull());
    }
}

}  // namespace
