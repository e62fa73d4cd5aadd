// The arc block of G02 and G03: which block it is, and its X, Y, I, J and K fields.
#include "gerber/arc_block.h"

#include <string_view>

#include "core/converter_state.h"
#include "core/number_reading.h"
#include "core/text_cut.h"
#include "gerber/block_reader.h"

namespace plotvex {

namespace {

bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "G02X100Y200I50J0D01*" carries its own arc. After "G02*" the arc is the
// next block that is not empty, so the line end after "G02*" does not turn it
// into an empty arc; at the end of the file the arc block is empty.
void takeArcBlock(ConverterState& state) {
  for (char letter : {'X', 'Y', 'I', 'J'}) {
    if (findFrom(state.block, letter, 2) != 0) return;
  }
  do {
    readBlock(state);
  } while (state.block.empty() && !channelAtEnd(state, kGerberChannel));
}

// The text of an X, Y or K field runs to the next letter: "100" of
// "X100Y200...", and "200" of "Y200D01*", whose "D" is no exponent mark.
std::string_view fieldToNextLetter(std::string_view block, int letterPos) {
  const std::size_t start = static_cast<std::size_t>(letterPos);
  std::size_t end = start;
  while (end < block.size() && !isLetter(block[end])) ++end;
  return block.substr(start, end - start);
}

}  // namespace

// The I and J texts are cut by positions instead: I runs to J (or K, or D), J
// to K (or D), the closing letter included, where it stops the number. An I
// after J, a J after K or D, or an offset with neither K nor D after it gives
// a negative length: failure 5.
ArcBlock readArcBlock(ConverterState& state) {
  takeArcBlock(state);
  const std::string_view block = state.block;
  const int pX = findFrom(block, 'X');
  const int pY = findFrom(block, 'Y');
  const int pD = findFrom(block, 'D');
  const int pI = findFrom(block, 'I');
  int pJ = findFrom(block, 'J');
  int pK = findFrom(block, 'K');
  ArcBlock arc{state.currentX, state.currentY, 0, 0, 0};
  if (pX != 0) {
    arc.newX = toSingle(divideChecked(ReadNumber(fieldToNextLetter(block, pX)), state.xDivisor));
  }
  if (pY != 0) {
    arc.newY = toSingle(divideChecked(ReadNumber(fieldToNextLetter(block, pY)), state.yDivisor));
  }
  if (pK != 0) {
    arc.k = roundToInt16(ReadNumber(fieldToNextLetter(block, pK)));
  } else {
    pK = pD;
  }
  if (pJ != 0) {
    arc.j = divideChecked(ReadNumber(cut(block, pJ + 1, pK - pJ)), state.yDivisor);
  } else {
    pJ = pK;
  }
  if (pI != 0) {
    arc.i = divideChecked(ReadNumber(cut(block, pI + 1, pJ - pI)), state.xDivisor);
  }
  return arc;
}

}  // namespace plotvex
