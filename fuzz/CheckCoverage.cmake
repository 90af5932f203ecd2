# Replays a seed corpus through a fuzz target once and checks that the target sees its code.
#   cmake -DFUZZER=<binary> -DCORPUS=<dir> -DFLOOR=<n> -P CheckCoverage.cmake
# Fails when the target crashes or leaks on a seed, when libFuzzer's report has no coverage
# figure, or when the final "cov:" is below FLOOR.
foreach(var FUZZER CORPUS FLOOR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckCoverage.cmake: -D${var}= is missing")
  endif()
endforeach()
if(NOT FLOOR MATCHES "^[0-9]+$")
  message(FATAL_ERROR "CheckCoverage.cmake: FLOOR '${FLOOR}' is not a number")
endif()
if(NOT IS_DIRECTORY "${CORPUS}")
  message(FATAL_ERROR "CheckCoverage.cmake: no corpus folder ${CORPUS}")
endif()

get_filename_component(name "${FUZZER}" NAME)
execute_process(COMMAND "${FUZZER}" -runs=0 "${CORPUS}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(report "${out}${err}")
if(NOT rc EQUAL 0)
  message("${report}")
  message(FATAL_ERROR "${name}: the corpus replay failed (exit ${rc})")
endif()

# libFuzzer's status lines read "#<n> <EVENT> cov: <c> ft: <f> corp: ...": the last one counts.
string(REGEX MATCHALL "cov: [0-9]+ ft: [0-9]+" figures "${report}")
if(NOT figures)
  message("${report}")
  message(FATAL_ERROR "${name}: no coverage figure in libFuzzer's report")
endif()
list(GET figures -1 last)
string(REGEX MATCH "cov: ([0-9]+) ft: ([0-9]+)" _ "${last}")
set(cov "${CMAKE_MATCH_1}")
set(ft "${CMAKE_MATCH_2}")
if(cov LESS FLOOR)
  # Plain message() lines are not wrapped, so the test of this check can match them.
  message("${name}: cov ${cov}, ft ${ft} is below the floor ${FLOOR}")
  message(FATAL_ERROR "${name} sees less code than its seed corpus reached when it was written: "
    "is the code under test still built with -fsanitize=fuzzer-no-link?")
endif()
message(STATUS "${name}: cov ${cov}, ft ${ft}, floor ${FLOOR}")
