// What a file of a board folder is, told from its first bytes and never from
// its name: a Gerber file (drill files written as Gerber among them), an
// Excellon drill file, a Gerber job file, or something else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plotvex::exact {

enum class FileKind : std::uint8_t { gerber, excellon, job, other };

// As much of a file as is read to tell what it is: a CAD header with its
// attributes fits many times over.
constexpr std::size_t kSurveyHeadBytes = std::size_t{64} << 10;

struct FileSurvey {
  FileKind kind = FileKind::other;
  // The value of the file's own FileFunction attribute (%TF.FileFunction or
  // the comment forms "G04 #@! TF.FileFunction" and "; #@! TF.FileFunction"),
  // as written, e.g. "Copper,L2,Inr"; empty where it has none.
  std::string fileFunction;
  // For a file of kind other: why it is none of the others, for the screen.
  std::string reason;
};

// Tells what the file is from its head (its first kSurveyHeadBytes or all of
// it, if shorter).
FileSurvey surveyFile(std::string_view head);

// The value of the attribute NAME ("FileFunction") of a Gerber or Excellon
// head, written as %TF.NAME,…*% or in a comment as #@! TF.NAME,…; empty if
// there is none.
std::string fileAttribute(std::string_view head, std::string_view name);

}  // namespace plotvex::exact
