// File-name patterns of the DIR listing: "*" and "?", letter case ignored.
#pragma once

namespace plotvex::platform {

bool matchesPattern(const char* pattern, const char* name);

}  // namespace plotvex::platform
