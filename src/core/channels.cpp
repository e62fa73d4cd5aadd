// The numbered file channels: opening, buffered reading and writing, closing.
#include "core/channels.h"

#include "core/converter_state.h"
#include "core/failures.h"
#include "platform/files.h"

namespace plotvex {

namespace {

// Gives each numbered channel one buffer, used either for input read ahead or for output not yet
// written. Opening requires a closed channel, and reading or writing requires the matching mode.
// Input is refilled once readPos reaches the buffer's end; output collects through Out until it
// reaches the flush size or the channel closes. Small files that are reopened often are served
// from copies held in the state, without a system handle.
constexpr std::size_t kInputChunk = 1 << 16;
constexpr std::size_t kFlushSize = 1 << 16;

Channel& channelAt(ConverterState& state, int channel) {
  if (channel < 0 || channel >= kChannelCount) raise(Failure::BadFileNumber);
  return state.channels[static_cast<std::size_t>(channel)];
}

// The bytes are counted and dropped even when the write failed, so closing the channel later does
// not write them again and flushedBytes plus the buffer size stays the same output offset.
void flushOutput(Channel& ch, std::string& currentFilePath) {
  if (ch.buffer.empty()) return;
  int failure = platform::writeAll(ch.handle, ch.buffer.data(), ch.buffer.size());
  ch.flushedBytes += ch.buffer.size();
  ch.buffer.clear();
  if (failure == 0) return;
  if (!ch.failureName.empty()) currentFilePath = ch.failureName;
  raisePlatformFailure(failure);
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
  // Dropped before the open, so the copy is gone even if opening fails. Paths are compared as
  // exact text.
  forgetKeptFile(state.keptFiles, path);
  int handle = -1;
  if (int failure = platform::openForWriting(path, append, handle); failure != 0) {
    if (failureName == FailureName::ThisFile) state.currentFilePath = path;
    raisePlatformFailure(failure);
  }
  ch = Channel{};
  ch.mode = Channel::Mode::Writing;
  ch.handle = handle;
  // A flush comes only after an append has reached the limit, so the buffer can run past it; the
  // extra room spares a reallocation for short appends.
  ch.buffer.reserve(kFlushSize + 4096);
  if (failureName == FailureName::ThisFile) ch.failureName = path;
}

// The handle is closed even after a failed write, and the channel is reset before the failure is
// raised, so it can be opened again either way. The write's failure wins over the close's, and a
// failed close of an input file is ignored.
void closeChannel(ConverterState& state, int channel) {
  Channel& ch = channelAt(state, channel);
  if (ch.mode == Channel::Mode::Closed) return;
  int handle = ch.handle;
  bool writing = ch.mode == Channel::Mode::Writing;
  int failure = 0;
  if (writing && !ch.buffer.empty()) {
    failure = platform::writeAll(handle, ch.buffer.data(), ch.buffer.size());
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

void Out::maybeFlush() {
  if (ch_.buffer.size() >= kFlushSize) flushOutput(ch_, failurePath_);
}

Out& Out::text(std::string_view text) {
  ch_.buffer.append(text);
  maybeFlush();
  return *this;
}

Out& Out::plain(Num n) {
  appendPlainNumberText(ch_.buffer, n);
  maybeFlush();
  return *this;
}

Out& Out::picture(std::string_view picture, std::initializer_list<Num> values) {
  appendPictureText(ch_.buffer, picture, values);
  maybeFlush();
  return *this;
}

Out& Out::coordinate(Num n) {
  appendFieldText(ch_.buffer, n, 7, 5);
  maybeFlush();
  return *this;
}

Out& Out::zone() {
  // The column is an output offset less the line's start, so a flush in mid-line does not disturb
  // it. With zones of 14, column 20 gets 8 blanks and column 28 gets a full 14.
  std::uint64_t column = ch_.flushedBytes + ch_.buffer.size() - ch_.lineStart;
  ch_.buffer.append(kZoneWidth - column % kZoneWidth, ' ');
  maybeFlush();
  return *this;
}

Out& Out::end() {
  ch_.buffer.append("\r\n", 2);
  // Only this call starts a new line for zone(); a line break inside text() does not reset the
  // column.
  ch_.lineStart = ch_.flushedBytes + ch_.buffer.size();
  maybeFlush();
  return *this;
}

}  // namespace plotvex
