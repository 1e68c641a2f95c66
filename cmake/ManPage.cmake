# Writes a manual page from a program's own --help and --version with
# help2man, so the page never drifts from the program. For kestrane-cli, the
# page also lists every command with its usage, from "kestrane-cli COMMAND
# --help". Run with cmake -P:
#   -DHELP2MAN=... -DPROGRAM=... -DNAME=... -DSUMMARY=... -DINCLUDE=... -DOUTPUT=... [-DCOMMANDS=ON]

foreach(var HELP2MAN PROGRAM NAME SUMMARY INCLUDE OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ManPage.cmake: ${var} is not set")
  endif()
endforeach()

get_filename_component(work "${OUTPUT}" DIRECTORY)
set(include_file "${work}/${NAME}.h2m")
file(READ "${INCLUDE}" extra)

if(COMMANDS)
  execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE aide RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help failed (${rc})")
  endif()
  string(REPLACE "\n" ";" lignes "${aide}")
  set(section "[COMMANDS]\n")
  foreach(ligne IN LISTS lignes)
    if(ligne MATCHES "^  ([a-z][a-z0-9-]*)")
      set(commande "${CMAKE_MATCH_1}")
      execute_process(COMMAND "${PROGRAM}" "${commande}" --help OUTPUT_VARIABLE usage RESULT_VARIABLE rc)
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${PROGRAM} ${commande} --help failed (${rc})")
      endif()
      # "usage: kestrane-cli [--app-dir DIR] NAME ARGS", a blank line, the summary.
      string(REGEX REPLACE "^usage: [^\n]*\\] ${commande} ?([^\n]*)\n\n?" "" resume "${usage}")
      string(REGEX MATCH "^usage: [^\n]*\\] ${commande} ?([^\n]*)" _ "${usage}")
      set(arguments "${CMAKE_MATCH_1}")
      string(STRIP "${resume}" resume)
      # Lines starting with a dot or a quote would be read as requests.
      string(REGEX REPLACE "\n([.'])" "\n\\\\&\\1" resume "${resume}")
      string(REPLACE "\\" "\\e" arguments "${arguments}")
      string(REPLACE "-" "\\-" arguments "${arguments}")
      string(APPEND section ".TP\n.B ${commande}\n")
      if(arguments)
        string(APPEND section ".I ${arguments}\n.br\n")
      endif()
      string(APPEND section "${resume}\n")
    endif()
  endforeach()
  string(PREPEND extra "${section}\n")
endif()
file(WRITE "${include_file}" "${extra}")

execute_process(
  # help2man reads the help in the locale's encoding: the texts are UTF-8.
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 "${HELP2MAN}" --locale=C.UTF-8 --no-info --no-discard-stderr --section=1 "--name=${SUMMARY}"
          "--include=${include_file}" "--output=${OUTPUT}" "${PROGRAM}"
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "help2man failed on ${PROGRAM} (${rc})")
endif()
