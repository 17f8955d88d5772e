// Acts inside the modal dialogs that the code under test runs with exec(), as a user would: a
// dialog expected by its class runs its action from its own event loop as soon as it is shown
// (no polling, no fixed wait) and is closed afterwards if the action left it open. Any other
// modal dialog is described, recorded and closed, so that a test never hangs on a box it did
// not expect. Dialogs opened from inside an action are handled the same way.
//
//   modal_dialogs modals;
//   modals.expect("qt_dialog", [](QDialog& dialog) { check(dialog); });
//   window.ui->actionaboutqt->trigger();
//   EXPECT_TRUE(modals.allVisited());
//   EXPECT_TRUE(modals.unexpected().empty());
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "support/modal_answer.h"

class modal_dialogs : public QObject {
  public:
    using action = std::function<void(QDialog&)>;

    modal_dialogs() { QCoreApplication::instance()->installEventFilter(this); }
    ~modal_dialogs() override { QCoreApplication::instance()->removeEventFilter(this); }
    modal_dialogs(const modal_dialogs&) = delete;
    modal_dialogs& operator=(const modal_dialogs&) = delete;

    // The next modal dialog of this class (as its meta-object names it) runs `act`.
    void expect(const QString& className, action act) {
        expected_.push_back({className, std::move(act)});
    }
    bool allVisited() const { return expected_.empty(); }
    const std::vector<modal_box>& unexpected() const { return unexpected_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog == nullptr || !dialog->isWindow() || !dialog->isModal()) return false;
        action act = takeExpected(QString::fromLatin1(dialog->metaObject()->className()));
        if (!act) {
            act = [this](QDialog& shown) { unexpected_.push_back(describeBox(shown)); };
        }
        // exec() shows the dialog before it enters its loop: the action runs inside that loop.
        QPointer<QDialog> guarded(dialog);
        QMetaObject::invokeMethod(
            this,
            [guarded, act] {
                if (guarded) act(*guarded);
                if (guarded && guarded->isVisible()) guarded->reject();
            },
            Qt::QueuedConnection);
        return false;
    }

  private:
    action takeExpected(const QString& className) {
        for (auto it = expected_.begin(); it != expected_.end(); ++it) {
            if (it->first != className) continue;
            action act = std::move(it->second);
            expected_.erase(it);
            return act;
        }
        return {};
    }

    std::deque<std::pair<QString, action>> expected_;
    std::vector<modal_box> unexpected_;
};
