# coverage_summary.cmake: the lines of src/ that a coverage build's runs ran, in one line, and those never run, file by
# file (BUILD/coverage.txt). Run by the coverage_summary target, with GCOVR, SOURCE and BUILD set; the counts are
# then cleared, so that the next summary is of the next suite's run alone.
execute_process(
  COMMAND ${GCOVR} --root ${SOURCE} --filter ${SOURCE}/src/ --object-directory ${BUILD}
          --txt ${BUILD}/coverage.txt --json-summary ${BUILD}/coverage.json
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gcovr failed")
endif()
file(READ ${BUILD}/coverage.json summary)
string(JSON run GET "${summary}" line_covered)
string(JSON lines GET "${summary}" line_total)
math(EXPR tenths "(${run} * 1000 + ${lines} / 2) / ${lines}")
math(EXPR whole "${tenths} / 10")
math(EXPR tenth "${tenths} % 10")
message("Coverage of src/: ${run} of ${lines} lines run (${whole}.${tenth}%); the lines never run: ${BUILD}/coverage.txt")
file(GLOB_RECURSE counts ${BUILD}/*.gcda)
if(counts)
  file(REMOVE ${counts})
endif()
