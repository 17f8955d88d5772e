// Starts and finishes the installed kit without a device, and writes a PCD file through the
// module installed beside it (the path is the first argument).
#include <cstdio>

#include "corvane/cloud_io.h"
#include "corvane/trq5_api.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    if (TRQ5_Initialize() != TRQ5_OK) return 1;
    const kv::common::kvCloud flat(2.0f, 0.1f, 0.1f, 0.0f, 5.0f, 2, 3, -1.0f);
    const int written = kv::common::writeCloud(flat, argv[1], kv::common::filePcdBinary,
                                               kv::common::channelZ, kv::common::organizeGrid);
    if (written != 0) {
        std::fprintf(stderr, "writeCloud gave %d\n", written);
        return 1;
    }
    return TRQ5_Finalize() == TRQ5_OK ? 0 : 1;
}
