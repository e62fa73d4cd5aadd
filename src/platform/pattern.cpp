// File-name patterns of the DIR listing: "*" any run, "?" any one character.
#include "platform/pattern.h"

namespace plotvex::platform {

namespace {
// Changes only ASCII letters; any other byte must match exactly.
char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

bool matchesPattern(const char* pattern, const char* name) {
  const char* starPattern = nullptr;
  const char* starName = nullptr;
  while (*name) {
    if (*pattern == '*') {
      starPattern = ++pattern;
      starName = name;
    } else if (*pattern == '?' || (*pattern && lower(*pattern) == lower(*name))) {
      ++pattern;
      ++name;
    } else if (starPattern) {
      // On a mismatch the last "*" takes one more character and matching resumes behind it: for
      // "*ab" and "aab" it first takes nothing, then "a", and "ab" fits.
      pattern = starPattern;
      name = ++starName;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

}  // namespace plotvex::platform
