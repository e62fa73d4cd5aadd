// What a file of a board folder is, told from its first bytes.
#include "exact/run/survey.h"

#include <algorithm>
#include <cctype>

namespace plotvex::exact {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool startsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return text;
}

std::string upper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

// Text files hold no NUL and few control characters; PDF, PNG and zip
// files hold many.
bool looksBinary(std::string_view head) {
  std::size_t control = 0;
  for (const char c : head) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0) return true;
    if (byte < 0x20 && byte != '\n' && byte != '\r' && byte != '\t' && byte != '\f') ++control;
  }
  constexpr std::size_t kControlShare = 100;  // more than 1 % control characters
  return control * kControlShare > head.size();
}

// A job file is JSON whose object names the Gerber job file's own sections.
bool looksLikeJob(std::string_view text) {
  if (!startsWith(text, "{")) return false;
  return text.find("\"Header\"") != std::string_view::npos ||
         text.find("\"FilesAttributes\"") != std::string_view::npos ||
         text.find("\"GenerationSoftware\"") != std::string_view::npos;
}

// An RS-274X file declares its coordinate format in a parameter block.
bool looksLikeGerber(std::string_view text) {
  const std::string head = upper(text);
  return head.find("%FS") != std::string::npos;
}

// An Excellon file opens its header with M48; one without a header still
// selects tools (T1) and drills at coordinates (X…Y…), in lines without the
// Gerber block end "*".
bool looksLikeExcellon(std::string_view text) {
  bool tool = false;
  bool hit = false;
  std::size_t lines = 0;
  constexpr std::size_t kLinesLooked = 400;
  while (!text.empty() && lines < kLinesLooked) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string line = upper(trimmed(text.substr(0, end)));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty()) continue;
    ++lines;
    if (line.front() == ';') continue;
    if (line == "M48") return true;
    if (line.find('*') != std::string::npos) return false;
    const bool digitNext = line.size() > 1 && std::isdigit(static_cast<unsigned char>(line[1]));
    if (line.front() == 'T' && digitNext) tool = true;
    if ((line.front() == 'X' || line.front() == 'Y') && line.size() > 1) hit = true;
    if (tool && hit) return true;
  }
  return false;
}

}  // namespace

std::string fileAttribute(std::string_view head, std::string_view name) {
  const std::string keys[] = {"%TF." + std::string(name) + ",", "TF." + std::string(name) + ","};
  for (const std::string& key : keys) {
    const std::size_t at = head.find(key);
    if (at == std::string_view::npos) continue;
    const std::size_t from = at + key.size();
    const std::size_t end = head.find_first_of("*%\r\n", from);
    return std::string(trimmed(head.substr(from, end - from)));
  }
  return {};
}

FileSurvey surveyFile(std::string_view head) {
  FileSurvey survey;
  if (startsWith(head, kUtf8Mark)) head.remove_prefix(kUtf8Mark.size());
  const std::string_view text = trimmed(head);
  if (text.empty()) {
    survey.reason = "empty";
    return survey;
  }
  if (looksBinary(text)) {
    survey.reason = "neither Gerber nor drill";
    return survey;
  }
  if (looksLikeJob(text)) {
    survey.kind = FileKind::job;
  } else if (looksLikeExcellon(text)) {
    survey.kind = FileKind::excellon;
  } else if (looksLikeGerber(text)) {
    survey.kind = FileKind::gerber;
  } else {
    survey.reason = "neither Gerber nor drill";
    return survey;
  }
  if (survey.kind != FileKind::job) survey.fileFunction = fileAttribute(text, "FileFunction");
  return survey;
}

}  // namespace plotvex::exact
