// The one place where failures with a number arrive.
#pragma once

namespace plotvex {

struct ConverterState;

enum class AfterFailure { BackToPrompt, EndProgram };

// Shows the failure and says whether the driver goes back to its prompt
// point or ends the program.
AfterFailure handleRunTimeError(ConverterState& state, int number);

}  // namespace plotvex
