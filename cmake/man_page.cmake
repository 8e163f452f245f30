# Writes quenvar-cli.1 with help2man from the program's own --help and
# --version (in the C locale, so in English) and the include file for the
# sections the help lacks. The help's option table is given an "Options:"
# heading, so help2man makes an OPTIONS section of it; the help's closing
# paragraphs (formats, examples, exit status) are left out, since the include
# file has them in full.
#   cmake -DPROGRAM=... -DHELP2MAN=... -DINCLUDE=... -DOUTPUT=... -DWORK=...
#         -DEPOCH=<seconds or empty> -P man_page.cmake
set(ENV{LC_ALL} C)
set(ENV{LANG} C)
unset(ENV{LANGUAGE})
unset(ENV{LC_MESSAGES})
foreach(option help version)
  execute_process(COMMAND ${PROGRAM} --${option} OUTPUT_VARIABLE ${option} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --${option} failed: ${status}")
  endif()
endforeach()

string(FIND "${help}" "\n  -" table)
if(table EQUAL -1)
  message(FATAL_ERROR "no option table in ${PROGRAM} --help")
endif()
math(EXPR table "${table} + 1")
string(SUBSTRING "${help}" 0 ${table} head)
string(SUBSTRING "${help}" ${table} -1 rest)
string(FIND "${rest}" "\n\n" end)
if(NOT end EQUAL -1)
  string(SUBSTRING "${rest}" 0 ${end} rest)
endif()

# help2man runs a program: this one answers with the texts taken above.
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/help.txt "${head}Options:\n${rest}\n")
file(WRITE ${WORK}/version.txt "${version}")
file(WRITE ${WORK}/quenvar-cli
  "#!/bin/sh\ncase \"$1\" in --version) exec cat '${WORK}/version.txt' ;; *) exec cat '${WORK}/help.txt' ;; esac\n")
file(CHMOD ${WORK}/quenvar-cli PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE)

if(EPOCH MATCHES "^[0-9]+$")
  set(ENV{SOURCE_DATE_EPOCH} ${EPOCH})
endif()
execute_process(COMMAND ${HELP2MAN} --no-info --include ${INCLUDE} --output ${OUTPUT}.new ${WORK}/quenvar-cli
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed: ${status}")
endif()
file(RENAME ${OUTPUT}.new ${OUTPUT})
