// The four-numbers-per-line CSV reader on arbitrary file contents.
#include <cstdint>

#include "app/application_directory.h"
#include "app/csv_files.h"
#include "fuzz/scratch_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Set once per process to the scratch folder, where each input is then written as quads.csv
    // before readCsvQuads is called with that name.
    setApplicationDirectory(QString::fromStdString(scratch_dir().string()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    write_scratch_file(scratch_dir() / "quads.csv", data, size);
    readCsvQuads("quads.csv");
    return 0;
}
