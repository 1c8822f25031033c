/*
 * Words an errno value through the standard library's generic category.
 */
#include "platform/system_reason.h"

#include <cerrno>
#include <system_error>

std::string systemReason(int error) {
  return std::generic_category().message(error != 0 ? error : EIO);
}
