// Signal names as EAGLE takes them: a file's net names and the names of its
// unnamed copper pieces, each a name of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace plotvex::exact::script {

// The net name with every character the editor's help warns against in a
// name replaced by "_": blanks, commas, "*", "?", "[", "]", a leading "-",
// and (as for layer names) control characters and every character beyond
// ASCII, one "_" each.
std::string signalText(std::string_view netName);

// Names handed out for one script. The editor folds case, so names are
// apart only when they differ in more than case: a name that meets one
// handed out before gets the first suffix "_2", "_3", ... that keeps it apart.
// A board's files share one: a net of two files is one signal, and pieces
// of unnamed copper are numbered on from file to file.
class SignalNames {
 public:
  // The name of a net, made up and kept apart; the same net asked for again
  // keeps its name.
  std::string forNet(std::string_view netName);
  // "P$1", "P$2", ...: the name of the next unnamed piece of copper, a
  // number whose name is taken already passed over.
  std::string nextPiece();

 private:
  bool take(const std::string& name);

  std::unordered_set<std::string> folded_;
  std::unordered_map<std::string, std::string> nets_;  // by net name
  std::size_t pieces_ = 0;
};

}  // namespace plotvex::exact::script
