// A text file written through one large buffer, with the number formats of the batch files:
// integers in plain decimal and doubles as printf's "%f" (six decimals), formatted without
// printf's per-call cost. Lines end in "\n".
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class TextOutput {
  public:
    // Creates or empties the file.
    explicit TextOutput(const std::string& path);
    ~TextOutput();
    TextOutput(const TextOutput&) = delete;
    TextOutput& operator=(const TextOutput&) = delete;

    bool isOpen() const { return file_ != nullptr; }

    void integer(std::int32_t value);
    void fixed(double value);
    void put(char c);

    // Writes what is buffered and closes; false when any write failed.
    bool close();

  private:
    void makeRoom(std::size_t bytes);
    void flush();

    std::FILE* file_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    bool failed_ = false;
};
