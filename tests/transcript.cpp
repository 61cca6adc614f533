// transcript.cpp: reading golden transcript files.
#include "transcript.h"

#include <fstream>
#include <sstream>

namespace {

const std::string kTypedOpen = "«";
const std::string kTypedClose = "»";

}  // namespace

bool parseTranscript(const std::string& text, Transcript* transcript, std::string* problem) {
  *transcript = Transcript();
  size_t at = 0;
  while (at < text.size() && text[at] == '#') {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.rfind("#! status ", 0) == 0) transcript->status = std::stoi(line.substr(10));
    else if (line.rfind("#! args ", 0) == 0) transcript->args = line.substr(8);
    else if (line.rfind("#! stderr ", 0) == 0) transcript->error += line.substr(10) + "\n";
    else if (line == "#! posix-only") transcript->posixOnly = true;
    else if (transcript->about.empty()) transcript->about = line.substr(line.find_first_not_of("# "));
  }
  if (transcript->about.empty()) {
    *problem = "no first comment line naming the behaviour";
    return false;
  }
  while (at < text.size()) {
    size_t open = text.find(kTypedOpen, at);
    if (open == std::string::npos) {
      transcript->output += text.substr(at);
      break;
    }
    transcript->output += text.substr(at, open - at);
    size_t start = open + kTypedOpen.size();
    size_t close = text.find(kTypedClose, start);
    size_t after = close + kTypedClose.size();
    if (close == std::string::npos || after >= text.size() || text[after] != '\n') {
      *problem = "typed text must end with » and the line end";
      return false;
    }
    transcript->input += text.substr(start, close - start) + "\n";
    at = after + 1;
  }
  return true;
}

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}
