# cmake -DGZIP=gzip -DINPUT=file -DOUTPUT=file.inc -P embed_asset.cmake
# Writes the gzip-compressed bytes of INPUT as a C initialiser list. "-n" leaves out the name and
# time stamp, so the same catalogue always gives the same bytes.
execute_process(COMMAND ${GZIP} -9nc ${INPUT} OUTPUT_FILE ${OUTPUT}.gz RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${INPUT}: ${rc}")
endif()
file(READ ${OUTPUT}.gz hex HEX)
file(REMOVE ${OUTPUT}.gz)
# Sixteen bytes (32 hex digits; CMake regexes have no counted repeats) to a line.
string(REGEX REPLACE "(................................)" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT} "${bytes}")
