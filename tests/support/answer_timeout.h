// How long a test's command connection waits for an emulated sensor that answers: as long as
// the kit waits for a real one. A sanitized emulator on a busy machine may take most of a
// second for a long block, and the wait ends as soon as the reply is in, so the length costs a
// passing test nothing. A test of a silent sensor, which waits a time-out out on purpose, sets
// a short one of its own.
#pragma once

constexpr int answer_timeout_ms = 5000;
