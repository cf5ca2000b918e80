#pragma once
#include <string>
#include <string_view>

#include "platform/engine/Value.h"

// The one formatter for the login's format texts. It knows %s (any value's text form), %d
// (whole number), %x (whole number in lowercase hexadecimal, a negative 32-bit value as its
// unsigned form), %.Nf (real with N decimals) and %%; any other "%" sequence is copied as it
// stands. Arguments beyond the placeholders are ignored; a placeholder without an argument
// becomes empty and is logged. The format text is never handed to printf.
std::string formatText(std::string_view format, const yr::ValueList& args);
