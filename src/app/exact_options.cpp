// The options of exact mode, taken out of the arguments before the rest is read.
#include "app/exact_options.h"

#include <limits>
#include <optional>
#include <string_view>

namespace plotvex {

namespace {

constexpr std::string_view kMaxObjects = "--max-objects";
constexpr std::string_view kLayer = "--layer";

bool isExactOption(std::string_view argument) {
  return argument == "--exact" || argument == "-x" || argument == "-X";
}

// "10000000" -> 10000000: digits only, at least one. A number beyond 64 bits
// is a limit no file reaches, so it is taken as the largest one.
std::optional<std::uint64_t> wholeNumber(std::string_view text) {
  constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    value = value > (kLargest - digit) / 10 ? kLargest : value * 10 + digit;
  }
  return value;
}

std::string missingNumber() {
  return std::string(kMaxObjects) +
         " wants a whole number of 0 or more after it (0 lifts the limit)";
}

std::string badNumber(std::string_view text) {
  return std::string(kMaxObjects) + " wants a whole number of 0 or more, not \"" +
         std::string(text) + "\" (0 lifts the limit)";
}

// "--max-objects 5" or "--max-objects=5": the limit, or the fault; empty
// text when nothing follows.
void takeLimit(ExactOptions& options, std::string_view text) {
  if (text.empty()) {
    options.fault = missingNumber();
  } else if (const auto value = wholeNumber(text)) {
    options.maxObjects = *value;
  } else {
    options.fault = badNumber(text);
  }
}

}  // namespace

ExactOptions takeExactOptions(std::vector<std::string>& arguments) {
  ExactOptions options;
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (isExactOption(argument)) {
      options.exactMode = true;
    } else if (argument == kMaxObjects) {
      const bool given = i + 1 < arguments.size();
      takeLimit(options, given ? std::string_view(arguments[i + 1]) : std::string_view());
      if (given) ++i;
    } else if (argument.starts_with(kMaxObjects) && argument[kMaxObjects.size()] == '=') {
      takeLimit(options, argument.substr(kMaxObjects.size() + 1));
    } else if (argument == "--board" || argument == "-b" || argument == "-B") {
      options.boardMode = true;
      options.exactMode = true;
    } else if (argument == "--preview") {
      options.preview = true;
    } else if (argument == kLayer) {
      if (i + 1 < arguments.size()) {
        options.layerOptions.push_back(arguments[++i]);
      } else {
        options.fault = std::string(kLayer) + " wants NAME=N after it: a file and its layer";
      }
    } else if (argument.starts_with(kLayer) && argument[kLayer.size()] == '=') {
      options.layerOptions.emplace_back(argument.substr(kLayer.size() + 1));
    } else if (options.boardMode) {
      options.boardPaths.push_back(arguments[i]);
    } else {
      rest.push_back(arguments[i]);
    }
    // The first bad option is the one shown.
    if (!options.fault.empty()) return options;
  }
  if (options.boardMode && options.boardPaths.empty() && rest.empty()) {
    options.fault = "--board wants a folder or the files of a board after it";
    return options;
  }
  if (options.boardMode) {
    // Paths given before --board belong to the board too.
    options.boardPaths.insert(options.boardPaths.begin(), rest.begin(), rest.end());
    rest.clear();
  } else if (!options.layerOptions.empty() || options.preview) {
    options.fault = std::string(options.preview ? "--preview" : kLayer) + " belongs to --board";
    return options;
  }
  arguments = std::move(rest);
  return options;
}

}  // namespace plotvex
