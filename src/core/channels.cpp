// The numbered file channels: opening, buffered reading and writing, closing.
#include "core/channels.h"

#include <cmath>

#include "core/converter_state.h"
#include "core/failures.h"
#include "platform/files.h"

namespace plotvex {

namespace {

constexpr std::size_t kInputChunk = 1 << 16;
// An output buffer starts at 16 KiB and doubles at every flush up to 1 MiB:
// the script is written a megabyte at a time, a small file keeps a small buffer.
constexpr std::size_t kFirstOutputBuffer = 1 << 14;
constexpr std::size_t kLargestOutputBuffer = 1 << 20;

// Integers below 10^9 are written without the general number path.
constexpr double kLargestPlainInteger = 1e9;
constexpr std::size_t kPlainIntegerWidth = 12;  // sign, nine digits, blank, one spare

Channel& channelAt(ConverterState& state, int channel) {
  if (channel < 0 || channel >= kChannelCount) raise(Failure::BadFileNumber);
  return state.channels[static_cast<std::size_t>(channel)];
}

// A failed write names the channel's file, where it has a name of its own.
void raiseWriteFailure(const Channel& ch, std::string& currentFilePath, int failure) {
  if (!ch.failureName.empty()) currentFilePath = ch.failureName;
  raisePlatformFailure(failure);
}

void flushOutput(Channel& ch, std::string& currentFilePath) {
  if (ch.pending == 0) return;
  int failure = platform::writeAll(ch.handle, ch.buffer.data(), ch.pending);
  ch.flushedBytes += ch.pending;
  ch.pending = 0;
  if (failure != 0) raiseWriteFailure(ch, currentFilePath, failure);
}

// The bytes straight to the system, the pending ones first.
void writeThrough(Channel& ch, std::string& currentFilePath, std::string_view text) {
  flushOutput(ch, currentFilePath);
  int failure = platform::writeAll(ch.handle, text.data(), text.size());
  ch.flushedBytes += text.size();
  if (failure != 0) raiseWriteFailure(ch, currentFilePath, failure);
}

// Refills the input buffer; false at the end of the file.
bool refill(Channel& ch) {
  if (ch.inputEnded) return false;
  ch.buffer.resize(kInputChunk);
  std::size_t count = 0;
  int failure = platform::readSome(ch.handle, ch.buffer.data(), kInputChunk, count);
  if (failure != 0) raisePlatformFailure(failure);
  ch.buffer.resize(count);
  ch.readPos = 0;
  ch.bytesRead += count;
  // A short read is not the end of the file; only a read of zero bytes is.
  if (count == 0) ch.inputEnded = true;
  return count > 0;
}

bool refillShowingProgress(ConverterState& state, int channel, Channel& ch) {
  // Reported before the refill: the buffer is used up here, so bytesRead is exactly what has been
  // consumed.
  if (channel == kGerberChannel) reportProgress(state, ch.bytesRead);
  return refill(ch);
}

Channel& openChannel(ConverterState& state, int channel) {
  Channel& ch = channelAt(state, channel);
  if (ch.mode != Channel::Mode::Closed) raise(Failure::FileAlreadyOpen);
  return ch;
}

}  // namespace

void openForReading(ConverterState& state, int channel, const std::string& path) {
  Channel& ch = openChannel(state, channel);
  int handle = -1;
  if (int failure = platform::openForReading(path, handle); failure != 0)
    raisePlatformFailure(failure);
  // The channel changes only after the open succeeded, so a failed open leaves it closed.
  ch = Channel{};
  ch.mode = Channel::Mode::Reading;
  ch.handle = handle;
}

namespace {

constexpr std::size_t kKeptFileLimit = 1 << 16;
constexpr std::size_t kKeptBytesLimit = 1 << 20;

void forgetKeptFile(KeptFiles& kept, const std::string& path) {
  for (auto it = kept.files.begin(); it != kept.files.end(); ++it) {
    if (it->first == path) {
      // Gives the bytes back to the budget shared by all copies.
      kept.bytes -= it->second.size();
      kept.files.erase(it);
      return;
    }
  }
}

}  // namespace

void openForReadingKept(ConverterState& state, int channel, const std::string& path) {
  Channel& ch = openChannel(state, channel);
  for (const auto& [keptPath, bytes] : state.keptFiles.files) {
    if (keptPath == path) {
      ch = Channel{};
      ch.mode = Channel::Mode::Reading;
      ch.buffer = bytes;
      // The handle stays -1 on a kept copy; with inputEnded set, refill never tries to read from
      // it.
      ch.inputEnded = true;
      return;
    }
  }
  openForReading(state, channel, path);
  // Read it whole; a file too large to keep is read as usual.
  std::string bytes;
  while (bytes.size() <= kKeptFileLimit && refill(ch)) bytes += ch.buffer;
  // A file of exactly 65536 bytes is kept, one of 65537 is not. Reopening starts again at the
  // first byte, because the loop has already consumed some or all of the input.
  if (bytes.size() > kKeptFileLimit || state.keptFiles.bytes + bytes.size() > kKeptBytesLimit) {
    closeChannel(state, channel);
    openForReading(state, channel, path);
    return;
  }
  int handle = ch.handle;
  // Detached first, so that closeChannel will not close the same handle a second time.
  ch.handle = -1;
  ch.buffer = bytes;
  ch.readPos = 0;
  ch.inputEnded = true;
  platform::closeFile(handle);
  state.keptFiles.bytes += bytes.size();
  state.keptFiles.files.emplace_back(path, std::move(bytes));
}

void openForWriting(ConverterState& state, int channel, const std::string& path, bool append,
                    FailureName failureName) {
  Channel& ch = openChannel(state, channel);
  forgetKeptFile(state.keptFiles, path);
  int handle = -1;
  if (int failure = platform::openForWriting(path, append, handle); failure != 0) {
    if (failureName == FailureName::ThisFile) state.currentFilePath = path;
    raisePlatformFailure(failure);
  }
  ch = Channel{};
  ch.mode = Channel::Mode::Writing;
  ch.handle = handle;
  ch.appending = append;
  ch.buffer.resize(kFirstOutputBuffer);
  ch.fieldCache = std::make_unique<CoordinateFieldCache>();
  if (failureName == FailureName::ThisFile) ch.failureName = path;
}

void closeChannel(ConverterState& state, int channel) {
  Channel& ch = channelAt(state, channel);
  if (ch.mode == Channel::Mode::Closed) return;
  int handle = ch.handle;
  bool writing = ch.mode == Channel::Mode::Writing;
  int failure = 0;
  if (writing && ch.pending != 0) {
    failure = platform::writeAll(handle, ch.buffer.data(), ch.pending);
  }
  // A file written from its start ends where the writing did, also when a
  // failure stopped it: none keeps a tail of the file it replaced.
  if (writing && !ch.appending && handle >= 0) {
    const int cutFailure = platform::cutAtWritten(handle);
    if (failure == 0) failure = cutFailure;
  }
  int closeFailure = handle >= 0 ? platform::closeFile(handle) : 0;
  if (failure == 0 && writing) failure = closeFailure;
  if (failure != 0 && !ch.failureName.empty()) state.currentFilePath = ch.failureName;
  ch = Channel{};
  if (failure != 0) raisePlatformFailure(failure);
}

void closeAllChannels(ConverterState& state) noexcept {
  for (int channel = 0; channel < kChannelCount; ++channel) {
    try {
      closeChannel(state, channel);
    } catch (const RunTimeError&) {
      // The channel is closed all the same; see the declaration.
    }
  }
}

bool channelAtEnd(ConverterState& state, int channel) {
  stopIfInterrupted();
  Channel& ch = channelAt(state, channel);
  if (ch.mode != Channel::Mode::Reading) raise(Failure::BadFileNumber);
  // Finding the end may read ahead, but it takes no byte from the input.
  return ch.readPos >= ch.buffer.size() && !refillShowingProgress(state, channel, ch);
}

int readChannelByte(ConverterState& state, int channel) {
  Channel& ch = channelAt(state, channel);
  if (ch.mode != Channel::Mode::Reading) raise(Failure::BadFileNumber);
  // Interrupts are checked only when the buffer is empty, not at each byte.
  if (ch.readPos >= ch.buffer.size()) {
    stopIfInterrupted();
    if (!refillShowingProgress(state, channel, ch)) raise(Failure::InputPastEnd);
  }
  // Through unsigned char, so that byte 0xFF gives 255 and not -1.
  return static_cast<unsigned char>(ch.buffer[ch.readPos++]);
}

std::string_view readChannelPiece(ConverterState& state, int channel) {
  Channel& ch = channelAt(state, channel);
  if (ch.mode != Channel::Mode::Reading) raise(Failure::BadFileNumber);
  if (ch.readPos >= ch.buffer.size() && !refill(ch)) return {};
  std::string_view piece(ch.buffer);
  piece.remove_prefix(ch.readPos);
  // Marks the piece as taken but leaves the buffer alone, since the returned view points into it;
  // the next refill overwrites it.
  ch.readPos = ch.buffer.size();
  return piece;
}

Out channelOut(ConverterState& state, int channel) {
  Channel& ch = channelAt(state, channel);
  if (ch.mode != Channel::Mode::Writing) raise(Failure::BadFileNumber);
  return Out(ch, state.currentFilePath);
}

Out scriptOut(ConverterState& state) {
  // The channel number is looked up at each call, so an Out obtained earlier keeps writing to its
  // old channel.
  return channelOut(state, state.scriptChannel);
}

void Out::flush() {
  if (ch_.mode != Channel::Mode::Writing) return;
  flushOutput(ch_, failurePath_);
  if (ch_.buffer.size() < kLargestOutputBuffer) ch_.buffer.resize(2 * ch_.buffer.size());
}

void Out::appendLong(std::string_view text) {
  // Text for a channel closed meanwhile goes nowhere, as it always has.
  if (ch_.mode != Channel::Mode::Writing) return;
  if (text.size() + kOutputSlack <= ch_.buffer.size()) {
    flushOutput(ch_, failurePath_);
    std::memcpy(cursor(), text.data(), text.size());
    advance(text.size());
  } else {
    writeThrough(ch_, failurePath_, text);
  }
}

Out& Out::plain(Num n) {
  if (n.kind == NumKind::Integer && std::fabs(n.value) < kLargestPlainInteger) {
    // " 101 " or "-3 ": the sign place, the digits and one blank.
    char digits[kPlainIntegerWidth];
    char* last = digits + sizeof digits;
    char* p = last;
    *--p = ' ';
    auto magnitude = static_cast<std::uint32_t>(std::fabs(n.value));
    do {
      *--p = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    *--p = n.value < 0 ? '-' : ' ';
    return text(std::string_view(p, static_cast<std::size_t>(last - p)));
  }
  ch_.scratch.clear();
  appendPlainNumberText(ch_.scratch, n);
  return text(ch_.scratch);
}

Out& Out::picture(std::string_view picture, std::initializer_list<Num> values) {
  ch_.scratch.clear();
  appendPictureText(ch_.scratch, picture, values);
  return text(ch_.scratch);
}

// Doubles, and singles the direct writer leaves to the picture path.
Out& Out::generalCoordinate(Num n) {
  ch_.scratch.clear();
  appendFieldText(ch_.scratch, n, 7, 5);
  return text(ch_.scratch);
}

Out& Out::zone() {
  const std::uint64_t column = ch_.flushedBytes + ch_.pending - ch_.lineStart;
  constexpr std::string_view kBlanks = "              ";
  static_assert(kBlanks.size() == static_cast<std::size_t>(kZoneWidth));
  return text(kBlanks.substr(0, kZoneWidth - column % kZoneWidth));
}

}  // namespace plotvex
