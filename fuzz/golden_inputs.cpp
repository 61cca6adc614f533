// golden_inputs.cpp: writes the typed input of every golden transcript to a
// folder, one file each, as the seed corpus of the fuzzer; each after the
// byte that chooses the dialogue and the options, as dialogue_fuzz.cpp's
// flagsOf reads it (1 --ax-b, 2 --details, 4 --reorder, 8 --norm=m,
// 16 --norm=l, 32 --start=0).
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
    const auto has = [&](const char* option) { return transcript.args.find(option) != std::string::npos; };
    const char flags = static_cast<char>(has("--ax-b") * 1 + has("--details") * 2 + has("--reorder") * 4 +
                                         has("--norm=m") * 8 + has("--norm=l") * 16 + has("--start=0") * 32);
    std::ofstream(std::filesystem::path(argv[2]) / entry.path().stem(), std::ios::binary)
        << flags << transcript.input;
    written++;
  }
  std::cout << written << " inputs written\n";
  return 0;
}
