// A picture of an exact-mode script as SVG: what the script draws, layer by
// layer in EAGLE's default colours on its dark background, each run of one
// layer a group a browser can hide.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace plotvex::exact {

// The box of what a script draws, in millimetres.
struct PictureBox {
  bool empty = true;
  double left = 0, bottom = 0, right = 0, top = 0;
};

// Reads the text of a script this program wrote (GRID, CHANGE LAYER and
// DRILL, WIRE, POLYGON, CIRCLE, RECT, VIA, HOLE; other commands draw
// nothing), fed in pieces of any size. Read once to measure (no output),
// then again with the box to draw: memory stays flat.
class ScriptPicture {
 public:
  using Output = std::function<void(std::string_view)>;
  // Measuring: `output` empty. Drawing: the box the first reading measured.
  ScriptPicture(Output output, PictureBox box);
  ~ScriptPicture();
  ScriptPicture(const ScriptPicture&) = delete;
  ScriptPicture& operator=(const ScriptPicture&) = delete;

  void feed(std::string_view text);
  // Ends the last command and, when drawing, the SVG.
  void finish();
  const PictureBox& box() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// EAGLE's default colour of a layer on its dark background, as "#rrggbb".
std::string layerColour(int layer);

}  // namespace plotvex::exact
