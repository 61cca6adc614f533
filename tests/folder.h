// folder.h: a folder of a test's own, for the files a run of the binary is given.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

// Made under TMPDIR (or /tmp) as itersolve-KIND-XXXXXX, and removed with what
// it holds however the test ends.
class Folder {
 public:
  explicit Folder(const std::string& kind) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/itersolve-" + kind + "-XXXXXX";
    path_ = mkdtemp(pattern.data()) ? pattern : "";
  }
  ~Folder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  // The path of name in the folder.
  std::string at(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }
  // Writes name with content; its path.
  std::string file(const std::string& name, const std::string& content) const {
    const std::string path = at(name);
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fwrite(content.data(), 1, content.size(), f);
      std::fclose(f);
    }
    return path;
  }

 private:
  std::string path_;
};
