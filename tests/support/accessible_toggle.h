// Toggles a checkable button as a screen reader does: through the toggle action of its
// accessible interface, which neither presses nor clicks it. False when it offers none.
#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>

inline bool accessibleToggle(QAbstractButton& button) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&button);
    if (face == nullptr || face->actionInterface() == nullptr) return false;
    if (!face->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::toggleAction()))
        return false;
    face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    return true;
}
