// The height view's buttons that need a stored batch refuse without one.
#pragma once

class LinelaserClient;
class QWidget;

// True when the client holds stored batch rows; otherwise tells the user "没有数据!" on
// `owner` and returns false.
bool batchRowsStoredOrTell(LinelaserClient& client, QWidget* owner);
