// What a mask-area transfer reports to the panel: its text ("CloseWait", "update_table",
// "ignore_save"), whether it failed, and for a read the list it read.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "app/client/event_queue.h"
#include "views/camera/shape_record.h"

struct MaskAreaMessage {
    QString text;
    bool failed = false;
    std::vector<ShapeRecord> shapes;
};

// Workers hold the queue by shared ownership: one that ends after the panel posts into a queue
// nobody reads any more.
using MaskAreaQueue = std::shared_ptr<EventQueue<MaskAreaMessage>>;
