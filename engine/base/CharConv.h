// Reading a decimal floating-point number the way std::from_chars does (no leading spaces or
// '+', no hexadecimal, the locale ignored), also where the C++ library lacks the floating-point
// overload: the browser build's library has only the integer ones. Use it for every double read.
#pragma once
#include <charconv>

namespace fz {

/// std::from_chars(first, last, value) for a double, general format.
std::from_chars_result fromChars(const char* first, const char* last, double& value);

}  // namespace fz
