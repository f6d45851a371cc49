# Runs the soak twice with the same seed and fails unless both runs pass and print the same
# summary, digest included: a game or driver that depends on anything but the seed (memory
# addresses, uninitialised state, the time of day) shows here.
# Usage: cmake -DSOAK=<rillowen_soak> -DLEVELS=<n> -DSEED=<s> -P repeatable.cmake
foreach(run first second)
  execute_process(COMMAND ${SOAK} --levels ${LEVELS} --seed ${SEED}
    RESULT_VARIABLE status OUTPUT_VARIABLE out_${run} ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the ${run} run failed (${status}):\n${out_${run}}${err}")
  endif()
  if(NOT out_${run} MATCHES "digest [0-9a-f]+")
    message(FATAL_ERROR "the ${run} run printed no digest:\n${out_${run}}")
  endif()
endforeach()
if(NOT out_first STREQUAL out_second)
  message(FATAL_ERROR "the same seed gave two runs:\n${out_first}${out_second}")
endif()
message(STATUS "${out_first}")
