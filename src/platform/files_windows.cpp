// File calls on Windows, with system failures mapped to the converter's failure numbers.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "platform/files.h"
#include "platform/pattern.h"

namespace plotvex::platform {

namespace {

// Does the file work through the C runtime's descriptors, and the folder scans, file identity and
// deletion through Win32 calls. Descriptors are opened in binary mode, so bytes pass without
// line-end translation, and child processes do not inherit them. A file opened without append is
// emptied at once, which leaves cutAtWritten nothing to do. Runtime errors are mapped from errno
// by openFailure and writeFailure, while both folder scans go through eachName. A colon also ends
// the folder part: "C:a.gbr" splits into "C:" and "a.gbr".
std::string folderOf(const std::string& path) {
  std::size_t sep = path.find_last_of("/\\:");
  return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

bool folderExists(const std::string& path) {
  std::string folder = folderOf(path);
  if (folder.empty()) return true;
  DWORD attributes = GetFileAttributesA(folder.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool isFolder(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int openFailure(int err, const std::string& path, bool forReading) {
  switch (err) {
    // A missing file and a missing folder both arrive as ENOENT; only when the folder exists does
    // reading answer 53.
    case ENOENT:
      if (!folderExists(path)) return 76;
      return forReading ? 53 : 76;
    case ENOTDIR:
      return 76;
    case ENAMETOOLONG:
    case EINVAL:
      return 64;
    case EISDIR:
    case EACCES:
    case EPERM:
      return 75;
    case EROFS:
      return 70;
    case ENOSPC:
      return 61;
    default:
      return 75;
  }
}

int writeFailure(int err) {
  return err == ENOSPC ? 61 : 57;
}

bool hasWildcard(const std::string& path) {
  return path.find_first_of("*?") != std::string::npos;
}

}  // namespace

int openForReading(const std::string& path, int& handle) {
  handle = -1;
  if (path.empty() || path.find('\0') != std::string::npos || hasWildcard(path)) return 64;
  // A folder is answered before the runtime is asked to open it. A path that does not exist is no
  // folder here, so it goes on to _open and gets its number from errno.
  if (isFolder(path)) return 75;
  int fd = _open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) return openFailure(errno, path, true);
  handle = fd;
  return 0;
}

int openForWriting(const std::string& path, bool append, int& handle) {
  handle = -1;
  if (path.empty() || path.find('\0') != std::string::npos || hasWildcard(path)) return 64;
  if (isFolder(path)) return 75;
  int flags = _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT | (append ? _O_APPEND : _O_TRUNC);
  int fd = _open(path.c_str(), flags, _S_IREAD | _S_IWRITE);
  if (fd < 0) return openFailure(errno, path, false);
  handle = fd;
  return 0;
}

// The file was emptied when opened.
int cutAtWritten(int) {
  return 0;
}

int readSome(int handle, char* data, std::size_t size, std::size_t& count) {
  // _read takes an unsigned count but returns an int, so one call asks for at most 1 GiB. A larger
  // request comes back short, and the caller reads on until count is 0.
  int n = _read(handle, data, static_cast<unsigned>(std::min<std::size_t>(size, 1 << 30)));
  if (n < 0) {
    count = 0;
    return 57;
  }
  count = static_cast<std::size_t>(n);
  return 0;
}

int writeAll(int handle, const char* data, std::size_t size) {
  while (size > 0) {
    // The same 1 GiB limit applies to each write: a block of 2.5 GiB goes out in at least three
    // calls.
    int n = _write(handle, data, static_cast<unsigned>(std::min<std::size_t>(size, 1 << 30)));
    if (n < 0) return writeFailure(errno);
    // Without this return, a write that takes no bytes and reports no error would repeat forever;
    // it is counted as a full disk.
    if (n == 0) return 61;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

int closeFile(int handle) {
  return _close(handle) != 0 ? writeFailure(errno) : 0;
}

std::uint64_t fileSize(int handle) {
  struct _stat64 st {};
  if (_fstat64(handle, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

namespace {

// Calls visit for each entry of folder, which must be empty or end in its separator because "*" is
// appended directly. The one found record is refilled for each entry, so a visitor has to copy the
// name it wants to keep. Returns false, with no visit made, when the search cannot start.
template <typename Visit>
bool eachName(const std::string& folder, Visit visit) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  do {
    visit(found);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return true;
}

}  // namespace

int listMatching(const std::string& pattern, std::vector<std::string>& names) {
  names.clear();
  std::string folder = folderOf(pattern);
  std::string namePattern = pattern.substr(folder.size());
  if (namePattern.empty()) namePattern = "*";
  // folderExists takes the folder out of the pattern itself, so the whole pattern is passed. The
  // check is needed because the result of eachName is not looked at: a missing folder would
  // otherwise end as 53, not 76.
  if (!folder.empty() && !folderExists(pattern)) return 76;
  eachName(folder, [&](const WIN32_FIND_DATAA& found) {
    if (found.cFileName[0] == '.') return;
    if (matchesPattern(namePattern.c_str(), found.cFileName)) names.emplace_back(found.cFileName);
  });
  std::sort(names.begin(), names.end());
  return names.empty() ? 53 : 0;
}

bool sameFile(const std::string& a, const std::string& b) {
  auto identify = [](const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    // Access 0 is enough to query a file's identity without reading it, and full sharing lets this
    // succeed beside other open handles. The backup flag is what allows a folder to be opened.
    HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    return ok;
  };
  BY_HANDLE_FILE_INFORMATION ia{}, ib{};
  if (!identify(a, ia) || !identify(b, ib)) return false;
  // A file index is unique only within its volume, so the serial number is compared along with
  // both halves of the index.
  return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
         ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

int deleteEndingWith(const std::string& suffix) {
  std::vector<std::string> doomed;
  eachName("", [&](const WIN32_FIND_DATAA& found) {
    std::string name = found.cFileName;
    // The length test comes first because the subtraction would wrap around for a name shorter
    // than the suffix, and compare would throw. Letter case counts here, unlike in listMatching.
    if (name.size() >= suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      doomed.push_back(std::move(name));
    }
  });
  if (doomed.empty()) return 53;
  // Deleting starts once the search is closed, and stops at the first file that fails; those
  // before it are already gone.
  for (const std::string& name : doomed) {
    if (!DeleteFileA(name.c_str())) return GetLastError() == ERROR_ACCESS_DENIED ? 75 : 57;
  }
  return 0;
}

}  // namespace plotvex::platform
