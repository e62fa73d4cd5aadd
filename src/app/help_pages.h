// The six help pages shown for "H" at the file-name prompt.
#pragma once

namespace plotvex {

struct ConverterState;

void showHelpPages(ConverterState& state);

}  // namespace plotvex
