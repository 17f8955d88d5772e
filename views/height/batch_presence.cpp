/*
 * A zero stored-row count makes a height-view action refuse with a translated notice instead of
 * running.
 */
#include "views/height/batch_presence.h"

#include <QCoreApplication>

#include "app/client/linelaser_client.h"
#include "app/notice_box.h"

bool batchRowsStoredOrTell(LinelaserClient& client, QWidget* owner) {
    if (client.batchCounts().storedRows != 0) return true;
    showNotice(owner, QCoreApplication::translate("HeightView", "没有数据!"));
    return false;
}
