// The kit's address record from the connection dialog's address text and port.
#pragma once

#include <QString>

#include "corvane/trq5_records.h"

// False, with `out` untouched, unless the text is four dot-separated decimal numbers of
// 0..255 (digits only, none empty) and the port lies in 1..65535: a value out of range is
// refused rather than cut to its low bits, which would reach another address.
bool parseSensorAddress(const QString& ip, int port, TRQ5_ETHERNET_CONFIG* out);
