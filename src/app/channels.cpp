// The numbered file channels: opening, buffered reading and writing, closing.
#include "app/channels.h"

#include <cmath>

#include "app/converter_state.h"
#include "app/failures.h"
#include "platform/files.h"

namespace plotvex {

namespace {

constexpr std::size_t kInputChunk = 1 << 16;
// An output buffer starts at 64 KiB and doubles at every flush up to 1 MiB:
// the script is written a megabyte at a time, a small file keeps a small buffer.
constexpr std::size_t kFirstOutputBuffer = 1 << 16;
constexpr std::size_t kLargestOutputBuffer = 1 << 20;

// Integers below 10^9 are written without the general number path.
constexpr double kLargestPlainInteger = 1e9;
constexpr std::size_t kPlainIntegerWidth = 12;  // sign, nine digits, blank, one spare

Channel& channelAt(ConverterState& state, int channel) {
  if (channel < 0 || channel >= kChannelCount) raise(52);
  return state.channels[static_cast<std::size_t>(channel)];
}

void flushOutput(Channel& ch) {
  if (ch.pending == 0) return;
  int failure = platform::writeAll(ch.handle, ch.buffer.data(), ch.pending);
  ch.flushedBytes += ch.pending;
  ch.pending = 0;
  if (failure != 0) raise(failure);
}

// The bytes straight to the system, the pending ones first.
void writeThrough(Channel& ch, std::string_view text) {
  flushOutput(ch);
  int failure = platform::writeAll(ch.handle, text.data(), text.size());
  ch.flushedBytes += text.size();
  if (failure != 0) raise(failure);
}

// Refills the input buffer; false at the end of the file.
bool refill(Channel& ch) {
  if (ch.inputEnded) return false;
  ch.buffer.resize(kInputChunk);
  std::size_t count = 0;
  int failure = platform::readSome(ch.handle, ch.buffer.data(), kInputChunk, count);
  if (failure != 0) raise(failure);
  ch.buffer.resize(count);
  ch.readPos = 0;
  if (count == 0) ch.inputEnded = true;
  return count > 0;
}

Channel& openChannel(ConverterState& state, int channel) {
  Channel& ch = channelAt(state, channel);
  if (ch.mode != Channel::Mode::Closed) raise(55);
  return ch;
}

}  // namespace

void openForReading(ConverterState& state, int channel, const std::string& path) {
  Channel& ch = openChannel(state, channel);
  int handle = -1;
  if (int failure = platform::openForReading(path, handle); failure != 0) raise(failure);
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
      ch.inputEnded = true;
      return;
    }
  }
  openForReading(state, channel, path);
  // Read it whole; a file too large to keep is read as usual.
  std::string bytes;
  while (bytes.size() <= kKeptFileLimit && refill(ch)) bytes += ch.buffer;
  if (bytes.size() > kKeptFileLimit || state.keptFiles.bytes + bytes.size() > kKeptBytesLimit) {
    closeChannel(state, channel);
    openForReading(state, channel, path);
    return;
  }
  int handle = ch.handle;
  ch.handle = -1;
  ch.buffer = bytes;
  ch.readPos = 0;
  ch.inputEnded = true;
  platform::closeFile(handle);
  state.keptFiles.bytes += bytes.size();
  state.keptFiles.files.emplace_back(path, std::move(bytes));
}

void openForWriting(ConverterState& state, int channel, const std::string& path, bool append) {
  Channel& ch = openChannel(state, channel);
  forgetKeptFile(state.keptFiles, path);
  int handle = -1;
  if (int failure = platform::openForWriting(path, append, handle); failure != 0) raise(failure);
  ch = Channel{};
  ch.mode = Channel::Mode::Writing;
  ch.handle = handle;
  ch.buffer.resize(kFirstOutputBuffer);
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
  int closeFailure = handle >= 0 ? platform::closeFile(handle) : 0;
  ch = Channel{};
  if (failure == 0 && writing) failure = closeFailure;
  if (failure != 0) raise(failure);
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
  Channel& ch = channelAt(state, channel);
  if (ch.mode != Channel::Mode::Reading) raise(52);
  return ch.readPos >= ch.buffer.size() && !refill(ch);
}

int readChannelByte(ConverterState& state, int channel) {
  Channel& ch = channelAt(state, channel);
  if (ch.mode != Channel::Mode::Reading) raise(52);
  if (ch.readPos >= ch.buffer.size() && !refill(ch)) raise(62);
  return static_cast<unsigned char>(ch.buffer[ch.readPos++]);
}

Out channelOut(ConverterState& state, int channel) {
  Channel& ch = channelAt(state, channel);
  if (ch.mode != Channel::Mode::Writing) raise(52);
  return Out(ch);
}

Out scriptOut(ConverterState& state) {
  return channelOut(state, state.scriptChannel);
}

void Out::flush() {
  if (ch_.mode != Channel::Mode::Writing) return;
  flushOutput(ch_);
  if (ch_.buffer.size() < kLargestOutputBuffer) ch_.buffer.resize(2 * ch_.buffer.size());
}

void Out::appendLong(std::string_view text) {
  // Text for a channel closed meanwhile goes nowhere, as it always has.
  if (ch_.mode != Channel::Mode::Writing) return;
  if (text.size() + kOutputSlack <= ch_.buffer.size()) {
    flushOutput(ch_);
    std::memcpy(cursor(), text.data(), text.size());
    advance(text.size());
  } else {
    writeThrough(ch_, text);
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
  constexpr std::string_view kBlanks = "              ";  // one zone of 14
  return text(kBlanks.substr(0, kBlanks.size() - column % kBlanks.size()));
}

}  // namespace plotvex
