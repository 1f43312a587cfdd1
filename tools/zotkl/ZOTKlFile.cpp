// The host's file reading, with every refusal deliberate.
#include "ZOTKlFile.h"

#include "ZOTKlParamDecoder.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

bool ZOTKlReadTextFile(const std::string& path, std::string& text, std::string& error) {
  // Cleared first, and filled only once every test has passed: a refused file leaves the caller
  // with an empty text.
  text.clear();
  struct stat info {};
  if (path.empty()) {
    error = "no file name given";
    return false;
  }
  if (::stat(path.c_str(), &info) != 0) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  // Tested before the file is opened, since opening a FIFO for reading would wait for a writer.
  if (!S_ISREG(info.st_mode)) {
    error = "cannot read " + path + ": not a regular file";
    return false;
  }
  if (static_cast<unsigned long long>(info.st_size) > ZOTKlMaxFileBytes) {
    error = "cannot read " + path + ": larger than " + std::to_string(ZOTKlMaxFileBytes) + " bytes";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  // Read at most one byte past the limit: a file that grew since stat is still refused.
  std::string bytes(ZOTKlMaxFileBytes + 1, '\0');
  // A file shorter than the buffer sets the end and fail bits, which is the normal case here, so
  // only bad() counts as a read error.
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) {
    error = "cannot read " + path + ": read failed";
    return false;
  }
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (bytes.size() > ZOTKlMaxFileBytes) {
    error = "cannot read " + path + ": larger than " + std::to_string(ZOTKlMaxFileBytes) + " bytes";
    return false;
  }
  // NUL is a valid UTF-8 character, so it needs a test of its own beside the UTF-8 one.
  if (bytes.find('\0') != std::string::npos) {
    error = path + " is a binary file, not a program text";
    return false;
  }
  if (!ZOTKlIsUtf8Text(bytes)) {
    error = path + " is not a UTF-8 text";
    return false;
  }
  text = std::move(bytes);
  return true;
}
