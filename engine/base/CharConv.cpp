#include "engine/base/CharConv.h"

#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <string>

namespace fz {

std::from_chars_result fromChars(const char* first, const char* last, double& value) {
#ifdef __EMSCRIPTEN__
  // strtod accepts more than from_chars: refuse what from_chars would refuse before calling it.
  // The page never changes the C locale, so its decimal point is '.'.
  if (first == last || std::isspace(static_cast<unsigned char>(*first)) || *first == '+')
    return {first, std::errc::invalid_argument};
  const char* digits = *first == '-' ? first + 1 : first;
  if (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    value = 0;  // from_chars reads the "0" and stops at the 'x'
    return {digits + 1, std::errc()};
  }
  std::string text(first, last);
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = v;
  return {stop, std::errc()};
#else
  return std::from_chars(first, last, value);
#endif
}

}  // namespace fz
