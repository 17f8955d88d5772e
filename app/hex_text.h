#pragma once

#include <QString>

// Two hexadecimal digits and a blank per byte ("0a ff " or "0A FF ").
QString toHexString(const char* data, int length, bool upperCase);
