// golden_inputs.cpp: writes the typed input of every golden transcript to a
// folder, one file each, as the seed corpus of the fuzzer; each after the
// byte that chooses the dialogue, 1 for --ax-b's and 0 for the plain one.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "transcript.h"  // from tests/

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: golden_inputs GOLDEN_DIR OUT_DIR\n";
    return 2;
  }
  std::filesystem::create_directories(argv[2]);
  int written = 0;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
    if (entry.path().extension() != ".txt") continue;
    Transcript transcript;
    std::string problem;
    if (!parseTranscript(readFile(entry.path().string()), &transcript, &problem)) {
      std::cerr << entry.path() << ": " << problem << "\n";
      return 1;
    }
    const bool equations = transcript.args.find("--ax-b") != std::string::npos;
    std::ofstream(std::filesystem::path(argv[2]) / entry.path().stem(), std::ios::binary)
        << (equations ? '1' : '0') << transcript.input;
    written++;
  }
  std::cout << written << " inputs written\n";
  return 0;
}
