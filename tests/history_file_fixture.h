// history_file_fixture.h: a history written through the file sink into a scratch file of the test's own, and read back.
#pragma once

#include <cstdio>
#include <string>

#include "history.h"
#include "history_file.h"
#include "scratch_file.h"

// The sink's own buffer writes to the file's descriptor, as a run's history
// file is written; text() reads all of it back. ready() is false when no
// scratch file could be made.
struct HistoryIntoFile {
  std::FILE* file = scratchFile();
  HistorySink sink = {};
  History history = {};

  HistoryIntoFile() {
    if (file == nullptr) return;
    sink.fd = fileno(file);
    history.sink = &sink;
  }
  ~HistoryIntoFile() {
    if (file) std::fclose(file);
  }
  HistoryIntoFile(const HistoryIntoFile&) = delete;
  HistoryIntoFile& operator=(const HistoryIntoFile&) = delete;

  bool ready() const { return file != nullptr; }

  std::string text() {
    std::rewind(file);
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    return text;
  }
};
