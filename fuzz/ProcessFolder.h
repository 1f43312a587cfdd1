// A folder of one fuzzing process under the temporary directory: made when the object is made,
// removed with everything in it when the object is destroyed (a function-local static is
// destroyed when the process exits normally).
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace ZOTFuzz {

class ProcessFolder {
public:
  // The folder prefix followed by the process id.
  explicit ProcessFolder(const char* prefix)
      : path_(std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~ProcessFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ProcessFolder(const ProcessFolder&) = delete;
  ProcessFolder& operator=(const ProcessFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

private:
  std::filesystem::path path_;
};

}  // namespace ZOTFuzz
