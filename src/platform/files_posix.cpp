// File calls on POSIX systems, with errno mapped to the converter's failure numbers.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files.h"
#include "platform/pattern.h"

namespace plotvex::platform {

namespace {

// Does the converter's file work through POSIX descriptors and folder streams, turning system
// errors into the converter's failure numbers. A file written without append passes through
// openForWriting, writeAll, cutAtWritten and closeFile in that order, because the tail of a longer
// old file stays until it is cut. Nothing is remembered between calls: the caller holds the
// descriptor from a successful open until closeFile. Folder names keep their last separator, so
// "out/a.gbr" splits into "out/" and "a.gbr", and a bare name gives an empty folder, meaning the
// current one.
std::string folderOf(const std::string& path) {
  std::size_t sep = path.find_last_of("/\\");
  return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

bool folderExists(const std::string& path) {
  std::string folder = folderOf(path);
  if (folder.empty()) return true;
  struct stat st {};
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int openFailure(int err, const std::string& path, bool forReading) {
  switch (err) {
    case ENOENT:
      // ENOENT does not tell which part of the path is missing, so the folder is looked up:
      // "out/a.gbr" gives 76 without "out", and 53 for reading when "out" is there.
      if (!folderExists(path)) return 76;
      return forReading ? 53 : 76;
    case ENOTDIR:
      return 76;
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP:
      return 64;
    case EISDIR:
    case EACCES:
    case EPERM:
      return 75;
    case EROFS:
      return 70;
    case ENOSPC:
    case EDQUOT:
      return 61;
    default:
      return 75;
  }
}

int writeFailure(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
      return 61;
    case EROFS:
      return 70;
    default:
      return 57;
  }
}

}  // namespace

int openForReading(const std::string& path, int& handle) {
  handle = -1;
  // c_str() ends at the first null byte, so a name holding one would open a different, shorter
  // path.
  if (path.empty() || path.find('\0') != std::string::npos) return 64;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return openFailure(errno, path, true);
  struct stat st {};
  // Opening a folder with O_RDONLY succeeds on POSIX, so it has to be recognised here; the
  // descriptor is closed before 75 is returned and handle stays -1.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return 75;
  }
  handle = fd;
  return 0;
}

int openForWriting(const std::string& path, bool append, int& handle) {
  handle = -1;
  if (path.empty() || path.find('\0') != std::string::npos) return 64;
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : 0);
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return openFailure(errno, path, false);
  handle = fd;
  return 0;
}

int cutAtWritten(int handle) {
  // The offset marks the end of the new bytes, so this must run after the last write and before
  // closeFile. With 1000 old bytes and 800 written, the file is cut to 800. A pipe has no offset
  // and gives -1.
  const off_t written = ::lseek(handle, 0, SEEK_CUR);
  struct stat st {};
  // Not a file (a pipe, a terminal, a device), or nothing of the old one
  // left after the new bytes: a run written again is mostly as long as before.
  if (written < 0 || ::fstat(handle, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= written) {
    return 0;
  }
  while (::ftruncate(handle, written) != 0) {
    if (errno == EINTR) continue;
    return writeFailure(errno);
  }
  return 0;
}

int readSome(int handle, char* data, std::size_t size, std::size_t& count) {
  for (;;) {
    ssize_t n = ::read(handle, data, size);
    if (n >= 0) {
      count = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno == EINTR) continue;
    count = 0;
    return errno == EISDIR ? 75 : 57;
  }
}

int writeAll(int handle, const char* data, std::size_t size) {
  // A write may take only part of the block, so the loop goes on with the rest; a size of 0
  // succeeds without a call.
  while (size > 0) {
    ssize_t n = ::write(handle, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return writeFailure(errno);
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

int closeFile(int handle) {
  // An interrupted close counts as done and is not repeated: Linux has already released the
  // descriptor, and its number may belong to another file.
  if (::close(handle) != 0 && errno != EINTR) return writeFailure(errno);
  return 0;
}

std::uint64_t fileSize(int handle) {
  struct stat st {};
  if (::fstat(handle, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

int listMatching(const std::string& pattern, std::vector<std::string>& names) {
  names.clear();
  std::string folder = folderOf(pattern);
  std::string namePattern = pattern.substr(folder.size());
  if (namePattern.empty()) namePattern = "*";
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return errno == ENOENT || errno == ENOTDIR ? 76 : 75;
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    if (matchesPattern(namePattern.c_str(), entry->d_name)) names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names.empty() ? 53 : 0;
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Names are gathered before the first unlink, so the folder is not changed while it is being read.
// The first failure stops the loop, and files deleted before it stay deleted.
int deleteEndingWith(const std::string& suffix) {
  DIR* dir = ::opendir(".");
  if (!dir) return 75;
  std::vector<std::string> doomed;
  while (const dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name.size() >= suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      doomed.push_back(std::move(name));
    }
  }
  ::closedir(dir);
  if (doomed.empty()) return 53;
  for (const std::string& name : doomed) {
    if (::unlink(name.c_str()) != 0) return errno == EACCES || errno == EPERM ? 75 : 57;
  }
  return 0;
}

}  // namespace plotvex::platform
