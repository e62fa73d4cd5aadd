// The entries typed at the prompts: which typed text names a file or a layer, and how.
#pragma once

#include <string>
#include <string_view>

namespace plotvex {

// The text in capitals, letters a to z only: "dir *.gbr" -> "DIR *.GBR".
std::string upper(std::string_view text);

// The text without the blanks before and after it.
std::string_view trimBlanks(std::string_view text);

// A typed name: blanks around it dropped, a name in double quotes may hold a
// comma; a comma outside quotes is refused (false).
bool typedFileName(std::string_view typed, std::string& name);

// A typed layer: a comma or text that is not wholly a number is refused
// (false asks again); an empty entry is 0. The value comes rounded.
bool typedLayer(std::string_view typed, double& value);

}  // namespace plotvex
