// The numbered file channels: buffered reading and writing of the converter's files.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/coordinate_field.h"
#include "core/number_text.h"

namespace plotvex {

// One numbered channel: closed, open for reading (buffered input) or open for
// writing (buffered output that keeps the current column for the zone separator).
struct Channel {
  enum class Mode : std::uint8_t { Closed, Reading, Writing };
  Mode mode = Mode::Closed;
  int handle = -1;
  // The input read ahead; for output, the whole buffer, of which the first
  // `pending` bytes wait to be written.
  std::string buffer;
  std::size_t readPos = 0;         // next input byte in buffer
  bool inputEnded = false;         // the system reported the end of the file
  std::uint64_t bytesRead = 0;     // input handed over by the system so far
  std::size_t pending = 0;         // output bytes waiting in buffer
  std::uint64_t flushedBytes = 0;  // output already handed to the system
  bool appending = false;          // output goes after what the file held
  std::uint64_t lineStart = 0;     // output offset where the current line began
  std::string failureName;         // the file a failure here names; empty: currentFilePath
  std::string scratch;             // the text of a picture or number on its way to buffer
  std::unique_ptr<CoordinateFieldCache> fieldCache;  // for output: the fields written last
};

// Every piece of text of this size or less is copied straight into the
// output buffer: a flush leaves at least this much room behind the pending bytes.
inline constexpr std::size_t kOutputSlack = 4096;

inline constexpr int kChannelCount = 10;

// The channels of a run, by the numbers the converter opens them under.
inline constexpr int kGerberChannel = 1;        // the Gerber file, read block by block
inline constexpr int kScriptFileChannel = 2;    // the EAGLE script (.SCR)
inline constexpr int kMacroCaptureChannel = 3;  // the macro file written from its %AM block
// Never opened: after an undefined aperture is selected the script text goes
// here, so that the next write fails with 52 "Bad file number".
inline constexpr int kUnopenedChannel = 4;
inline constexpr int kMacroFlashChannel = 5;     // the macro file read at a flash
inline constexpr int kNotesChannel = 6;          // PLVNOTES.SCR
inline constexpr int kApertureTableChannel = 9;  // the .WHL file
using Channels = std::array<Channel, kChannelCount>;

// Copies of small files read again and again, by path, within a byte budget.
struct KeptFiles {
  std::vector<std::pair<std::string, std::string>> files;
  std::size_t bytes = 0;
};

struct ConverterState;

// Which file a failure on a channel names: the one recorded in
// currentFilePath (the script, or the macro file a flash opened last), or
// the channel's own file (the notes).
enum class FailureName : std::uint8_t { Recorded, ThisFile };

// Opening a channel that is open is failure 55; system failures as mapped by
// the platform layer (53, 64, 75, 76, ...).
void openForReading(ConverterState& state, int channel, const std::string& path);
void openForWriting(ConverterState& state, int channel, const std::string& path,
                    bool append = false, FailureName failureName = FailureName::Recorded);

// Opens a small file that is read again and again (a macro file at every
// flash) from the copy kept of it; the first opening reads it whole. Writing
// a file through openForWriting drops its copy.
void openForReadingKept(ConverterState& state, int channel, const std::string& path);

// Flushes and closes; closing a closed channel does nothing.
void closeChannel(ConverterState& state, int channel);
// Closes every open channel, flushing what was written; failures are dropped
// because this runs on the way out, after the failure that matters was shown.
void closeAllChannels(ConverterState& state) noexcept;

// Both are where an interrupt ends the run (channelAtEnd is asked before
// every block), and their refills of the Gerber file show its progress.
bool channelAtEnd(ConverterState& state, int channel);
// The next byte (0 to 255); reading past the end is failure 62.
int readChannelByte(ConverterState& state, int channel);
// The input read ahead and not yet taken, taken now whole (refilled first
// when nothing is left); empty at the end of the file. The text stays valid
// until the channel is read again.
std::string_view readChannelPiece(ConverterState& state, int channel);

// Appends text to a channel open for writing (failure 52 when it is not).
class Out {
 public:
  // A failed flush records the channel's failure name, if it has one, in failurePath.
  Out(Channel& channel, std::string& failurePath) : ch_(channel), failurePath_(failurePath) {}
  Out& text(std::string_view text) {
    if (text.size() <= room()) {
      std::memcpy(cursor(), text.data(), text.size());
      advance(text.size());
    } else {
      appendLong(text);
    }
    return *this;
  }
  Out& plain(Num n);
  Out& picture(std::string_view picture, std::initializer_list<Num> values);
  // The field of the picture "#######.#####": 12.7 -> "     12.70000".
  Out& coordinate(Num n) {
    if (n.kind == NumKind::Single && kCoordinateFieldWidth <= room() && ch_.fieldCache &&
        ch_.fieldCache->write(cursor(), static_cast<float>(n.value))) {
      advance(kCoordinateFieldWidth);
      return *this;
    }
    return generalCoordinate(n);
  }
  Out& zone();  // blanks up to the next multiple of 14 columns
  Out& end() {  // CR LF
    text("\r\n");
    ch_.lineStart = ch_.flushedBytes + ch_.pending;
    return *this;
  }

 private:
  std::size_t room() const { return ch_.buffer.size() - ch_.pending; }
  char* cursor() { return ch_.buffer.data() + ch_.pending; }
  void advance(std::size_t count) {
    ch_.pending += count;
    if (ch_.pending + kOutputSlack > ch_.buffer.size()) flush();
  }
  void flush();
  void appendLong(std::string_view text);
  Out& generalCoordinate(Num n);
  Channel& ch_;
  std::string& failurePath_;
};

Out channelOut(ConverterState& state, int channel);
// The EAGLE script as scriptChannel names it at the moment of writing:
// kScriptFileChannel, or kUnopenedChannel after an undefined aperture.
Out scriptOut(ConverterState& state);

}  // namespace plotvex
