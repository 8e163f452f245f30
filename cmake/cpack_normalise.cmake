# Run by cpack between its staging install and the archiving: every file and
# folder in the staging folder gets the time stamp SOURCE_DATE_EPOCH (from the
# environment, or the last commit's time taken when the tree was configured)
# and the mode bits u=rwX,go=rX, so no archive holds the build's time or the
# builder's umask.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
  set(epoch ${CPACK_QUENVAR_SOURCE_DATE_EPOCH})
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "packaging needs SOURCE_DATE_EPOCH (or a git checkout): got '${epoch}'")
endif()
if(NOT IS_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}")
  message(FATAL_ERROR "no staging folder '${CPACK_TEMPORARY_DIRECTORY}'")
endif()
foreach(command "chmod;-R;u=rwX,go=rX;." "find;.;-exec;touch;-h;-d;@${epoch};{};+")
  execute_process(COMMAND ${command} WORKING_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "'${command}' in the staging folder failed: ${status}")
  endif()
endforeach()
