// How the tools write a byte of a D88 file in their reports.
#pragma once

#include <string>

// Two upper-case hex digits, such as "B0".
inline std::string hexByte(int value) {
  const char* digits = "0123456789ABCDEF";
  return {digits[(value >> 4) & 0x0F], digits[value & 0x0F]};
}
