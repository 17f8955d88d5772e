// Invalid hold along time: an invalid sample keeps its column's last valid value for a few
// profiles; after a longer gap the column becomes valid again only after confirming profiles.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class ProcessInvalidT {
  public:
    virtual void reset() = 0;
    virtual void set_params(int hold, int confirm) = 0;
    virtual int get_hold() = 0;
    virtual int get_confirm() = 0;
    // Both arrays hold width entries and are changed in place.
    virtual void process(float* values, std::uint8_t* intensities) = 0;

  protected:
    ~ProcessInvalidT() = default;
};

class ProcessInvalidTImpl final : public ProcessInvalidT {
  public:
    ProcessInvalidTImpl(int width, int hold, int confirm);

    void reset() override;
    void set_params(int hold, int confirm) override;
    int get_hold() override;
    int get_confirm() override;
    void process(float* values, std::uint8_t* intensities) override;

  private:
    int width;
    int hold;     // invalid profiles filled with the last valid value
    int confirm;  // valid profiles suppressed after a gap longer than hold
    std::vector<float> last_values;
    std::vector<std::uint8_t> last_intensities;
    std::vector<int> gap_counts;      // invalid profiles since the last accepted valid one
    std::vector<int> confirm_counts;  // valid profiles suppressed since the gap
};

// Note the order: the width comes last here.
std::shared_ptr<ProcessInvalidT> createProcessInvalidT(int hold, int confirm, int width);
