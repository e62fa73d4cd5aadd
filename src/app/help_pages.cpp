// Help pages.
#include "app/help_pages.h"

#include "app/converter_state.h"

namespace plotvex {

void showHelpPages(ConverterState&) {}

}  // namespace plotvex
