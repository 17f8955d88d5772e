#include "views/height/batch_presence.h"

#include <QCoreApplication>
#include <mutex>

#include "app/client/linelaser_client.h"
#include "app/notice_box.h"

bool batchRowsStoredOrTell(LinelaserClient& client, QWidget* owner) {
    int stored = 0;
    {
        std::lock_guard<std::mutex> lock(client.batchMutex);
        stored = client.batchStore.storedRows;
    }
    if (stored != 0) return true;
    showNotice(owner, QCoreApplication::translate("HeightView", "没有数据!"));
    return false;
}
