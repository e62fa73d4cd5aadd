// The names of the macro files: after the macro, or after the D-code a flash selects.
#include "macro/macro_file.h"

#include "core/number_text.h"

namespace plotvex::macro_file {

std::string fileNameOf(std::string_view macroName) {
  std::string name(macroName);
  name += kSuffix;
  return name;
}

void assignFileNameOf(std::string& name, int dCode) {
  name.assign("D");
  appendNumberString(name, Int(dCode));
  name.erase(1, 1);  // the sign position of " 12"
  name += kSuffix;
}

}  // namespace plotvex::macro_file
