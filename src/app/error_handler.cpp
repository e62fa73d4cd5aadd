// The one place failures with a number arrive: show them, then back to the prompt or end.
#include "app/error_handler.h"

#include "core/converter_state.h"
#include "core/failures.h"
#include "core/gerber_text.h"
#include "core/number_text.h"
#include "core/screen.h"

namespace plotvex {

namespace {

// Closing inside the handler must not raise a second failure.
void closeQuietly(ConverterState& state, int channel) {
  try {
    closeChannel(state, channel);
  } catch (const RunTimeError&) {
  }
}

}  // namespace

AfterFailure handleRunTimeError(ConverterState& state, int number) {
  // A DIR command typed at the prompt comes back here from its listing.
  if (state.dirCommandTyped) {
    state.dirCommandTyped = false;
    state.gerberFileName.clear();
    return AfterFailure::BackToPrompt;
  }
  showLine(state);
  setColour(state, Colour::LightRed, Colour::Black);
  std::string_view text = number >= 0 && number < static_cast<int>(ErrorTexts.size())
                              ? ErrorTexts[static_cast<std::size_t>(number)]
                              : "";
  show(state, PlainNumberText(Int(number)) + std::string(text));
  setColour(state, Colour::White, Colour::Black);
  show(state, " ");

  if (number == numberOf(Failure::DiskWriteProtected)) {
    // " 70 Disk write protected C:\X\BOARD.SCR" / " or file already open C:\X\BOARD.SCR"
    showLine(state, state.currentFilePath);
    closeQuietly(state, kGerberChannel);
    show(state, " or file already open");
    setColour(state, Colour::White, Colour::Black);
    showLine(state, " " + state.currentFilePath);
    return AfterFailure::EndProgram;
  }
  if (isFileErrorNumber(number)) {
    // " 53 File not found  C:\X\NOFILE.GBR "
    closeQuietly(state, kGerberChannel);
    setColour(state, Colour::White, Colour::Black);
    showLine(state, " " + state.currentFilePath + " ");
    if (state.currentFilePath.empty()) return AfterFailure::BackToPrompt;
    if (state.currentFilePath == state.gerberFileName) {
      state.currentFilePath.clear();
      state.gerberFileName.clear();
      return AfterFailure::BackToPrompt;
    }
  } else {
    // " 9 Subscript out of range D2005*"
    showLine(state, shownBlock(state.block));
  }
  showLine(state);
  return AfterFailure::EndProgram;
}

}  // namespace plotvex
