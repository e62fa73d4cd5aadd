# The note on the missing corpus of real Gerber files, in two steps:
#   cmake -DMARK=FILE -DWHY=TEXT -P corpus_note.cmake
#       a corpus test without its corpus: marks the run and says "skipped: TEXT"
#       (the test counts as skipped);
#   cmake -DMARK=FILE -DNOTE=FILE -DPRINT=ON -P corpus_note.cmake
#       after the tests (CTEST_CUSTOM_POST_TEST): when a corpus test was skipped
#       in this run, prints the note on how to run them. It never fails.
if(PRINT)
  if(EXISTS "${MARK}")
    file(REMOVE "${MARK}")
    if(EXISTS "${NOTE}")
      file(READ "${NOTE}" note)
      execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${note}")
    endif()
  endif()
else()
  file(TOUCH "${MARK}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "skipped: ${WHY}")
endif()
