// The line-end rule of the Gerber file and the shown view of a block.
#include "core/gerber_text.h"

#include "core/converter_state.h"

namespace plotvex {

namespace {
constexpr std::size_t kShownLength = 80;
}  // namespace

LineRole lineRoleOf(ConverterState& state, int byte) {
  const bool pairsWithCr = state.afterCarriageReturn;
  state.afterCarriageReturn = byte == '\r';
  if (byte == '\n' && pairsWithCr) return LineRole::PairedLineFeed;
  if (byte != '\r' && byte != '\n') return LineRole::Text;
  state.lineNumber += 1;
  return LineRole::LineEnd;
}

std::string shownBlock(const std::string& block) {
  if (block.size() <= kLongestText) return block;
  return block.substr(0, kShownLength) + "...";
}

}  // namespace plotvex
