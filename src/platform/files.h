// File calls of the system, with system failures mapped to the converter's numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plotvex::platform {

// Each call returns 0 or the failure number of the system's error:
// a missing file to read 53, a missing folder 76, an empty or unusable
// name 64, a folder opened as a file or access denied 75, a read-only file
// system 70, a full disk 61; any other failure to open 75, to write 57.

int openForReading(const std::string& path, int& handle);
// Without `append`, the file's old bytes stay until they are written over,
// and cutAtWritten ends the file after the new ones before it is closed.
// A file emptied when opened gives its blocks back to the file system and
// takes new ones as it is written: where the file system trims the blocks it
// frees (ext4 mounted with discard), freeing them waits for the disk, 0.2 to
// 0.6 ms for each file a conversion writes again.
int openForWriting(const std::string& path, bool append, int& handle);
// Ends the file opened as handle where the writing got to; on a pipe or a
// device, and where files are emptied when opened, it does nothing.
int cutAtWritten(int handle);

// Reads up to size bytes; count receives 0 at the end of the file.
int readSome(int handle, char* data, std::size_t size, std::size_t& count);
int writeAll(int handle, const char* data, std::size_t size);
int closeFile(int handle);
// Bytes of the regular file open as handle; 0 for anything else (a pipe, a device).
std::uint64_t fileSize(int handle);

// The names in the folder of pattern (the part up to its last "/" or "\")
// that match the rest of it ("*" and "?", letter case ignored), dot files
// left out, sorted in byte order; an empty pattern lists every name.
int listMatching(const std::string& pattern, std::vector<std::string>& names);

// Do both paths name one existing file (the same file under two names)?
bool sameFile(const std::string& a, const std::string& b);

// Deletes every file of the current folder whose name ends with suffix;
// 53 when there is none.
int deleteEndingWith(const std::string& suffix);

}  // namespace plotvex::platform
