# Writes <PCH>.sum, a checksum of what goes into a precompiled header: its
# preprocessed text and its arguments, without the clone's own paths. ccache
# hashes this file instead of the header's bytes, which the compiler never
# writes alike twice, so a fresh clone still finds the objects another build cached.
#   cmake -D COMPILER=... -D ARGS=<response file> -D HEADER=<cmake_pch.hxx>
#         -D PCH=<.gch or .pch> -D SOURCE_DIR=... -D BINARY_DIR=... -P pch_checksum.cmake
file(READ ${ARGS} args)
string(REPLACE "${BINARY_DIR}" "<build>" args "${args}")
string(REPLACE "${SOURCE_DIR}" "<source>" args "${args}")
execute_process(
  COMMAND ${COMPILER} @${ARGS} -x c++-header -E -P -dD ${HEADER}
  OUTPUT_VARIABLE text
  ERROR_QUIET
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "Could not preprocess ${HEADER}")
endif()
execute_process(COMMAND ${COMPILER} --version OUTPUT_VARIABLE version)
string(SHA256 sum "${version}\n${args}\n${text}")
set(old "")
if(EXISTS ${PCH}.sum)
  file(READ ${PCH}.sum old)
endif()
if(NOT old STREQUAL "${sum}\n")
  file(WRITE ${PCH}.sum "${sum}\n")
endif()
