// The client's profileWidth() while no sensor is open.
#pragma once

constexpr int width = 4096;
