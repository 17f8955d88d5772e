// The words the client's threads push into its event queue; the event pump turns each into
// its signal on the GUI thread.
#pragma once

namespace eventWords {

inline constexpr const char* open = "open";
inline constexpr const char* close = "close";
inline constexpr const char* oneLine = "oneline";
inline constexpr const char* oneImage = "oneimg";
inline constexpr const char* batchStart = "batch_start";
inline constexpr const char* batchOne = "batchone";
inline constexpr const char* batchStop = "batch_stop";

}  // namespace eventWords
