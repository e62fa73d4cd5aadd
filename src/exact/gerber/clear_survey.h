// A look over a Gerber file before it is drawn: whether it may hold clear
// shapes, which have to be cut out of what lies under them.
#pragma once

#include <string>
#include <string_view>

namespace plotvex::exact {

// Fed the file's bytes in pieces of any size, says whether it holds %LPC,
// %IPNEG or %KO in either case: the only ways a file draws clear. A comment
// that names them only makes the drawing keep its shapes for nothing.
class ClearSurvey {
 public:
  void feed(std::string_view piece);
  bool mayHaveClearShapes() const { return found_; }

 private:
  bool found_ = false;
  // The end of the piece before, for a word cut across two pieces.
  std::string tail_;
};

}  // namespace plotvex::exact
