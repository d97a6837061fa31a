# Runs swfrender on bad command lines and bad files: each must fail with a
# non-zero exit and say why on stderr, never crash. With a movie given, also
# checks that --info, --frame and --frames do their work.
# Usage: cmake -DSWFRENDER=path -DWORK=dir [-DMOVIE=song.swf] -P swfrender_cli_test.cmake
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/not_a_movie.swf "GIF89a this is not a movie")
# A header that claims a zlib body which is not there.
file(WRITE ${WORK}/truncated.swf "CWS\n\x10\x00\x00\x00")

set(failures 0)
function(expect_failure what expected)
  execute_process(COMMAND ${SWFRENDER} ${ARGN} RESULT_VARIABLE rc ERROR_VARIABLE err
                  OUTPUT_QUIET)
  if(rc EQUAL 0 OR NOT rc MATCHES "^[0-9]+$" OR rc GREATER 2)
    message(SEND_ERROR "${what}: expected exit 1 or 2, got '${rc}'\n${err}")
  elseif(NOT err MATCHES "${expected}")
    message(SEND_ERROR "${what}: stderr does not match '${expected}':\n${err}")
  endif()
endfunction()

expect_failure("no arguments" "no movie given")
expect_failure("unknown option" "unknown option '--fast'" a.swf --fast -o x.png)
expect_failure("bad size" "--size needs" a.swf --size 10y10 -o x.png)
expect_failure("zero size" "--size needs" a.swf --size 0x10 -o x.png)
expect_failure("reversed range" "--frames needs" a.swf --frames 5-2 -o x.png)
expect_failure("frame zero" "--frame needs" a.swf --frame 0 -o x.png)
expect_failure("no output" "nothing to do" a.swf)
expect_failure("trace without advance" "--trace needs --advance" a.swf --trace)
expect_failure("advance with frame" "does not go with" a.swf --advance 2 --frame 3 -o x.png)
expect_failure("unknown code page" "unknown code page 'NOPE-42'" a.swf --codepage NOPE-42 -o x.png)
expect_failure("missing file" "cannot open '${WORK}/missing.swf'" ${WORK}/missing.swf --info)
expect_failure("not a movie" "not_a_movie.swf: .*signature" ${WORK}/not_a_movie.swf --info)
expect_failure("truncated" "truncated.swf: " ${WORK}/truncated.swf -o ${WORK}/t.png)

execute_process(COMMAND ${SWFRENDER} --help RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "--frames A-B")
  message(SEND_ERROR "--help: expected the usage on stdout and exit 0, got ${rc}")
endif()

if(DEFINED MOVIE AND EXISTS "${MOVIE}")
  expect_failure("frame past the end" "frame 100000 asked for, the movie has" ${MOVIE}
                 --frame 100000 -o ${WORK}/late.png)
  execute_process(COMMAND ${SWFRENDER} ${MOVIE} --info RESULT_VARIABLE rc OUTPUT_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "frame rate [0-9.]+ fps, [0-9]+ frames")
    message(SEND_ERROR "--info: exit ${rc}, output:\n${out}")
  endif()
  file(REMOVE_RECURSE ${WORK}/series)
  execute_process(COMMAND ${SWFRENDER} ${MOVIE} --frames 2-4 --size 64x48
                          -o ${WORK}/series/f_%02d.png RESULT_VARIABLE rc ERROR_VARIABLE err)
  # The folder does not exist: writing must fail cleanly.
  if(rc EQUAL 0 OR NOT err MATCHES "cannot write")
    message(SEND_ERROR "--frames into a missing folder: exit ${rc}\n${err}")
  endif()
  file(MAKE_DIRECTORY ${WORK}/series)
  execute_process(COMMAND ${SWFRENDER} ${MOVIE} --frames 2-4 --size 64x48
                          -o ${WORK}/series/f_%02d.png RESULT_VARIABLE rc ERROR_VARIABLE err)
  file(GLOB written RELATIVE ${WORK}/series ${WORK}/series/*.png)
  list(SORT written)
  if(NOT rc EQUAL 0 OR NOT written STREQUAL "f_02.png;f_03.png;f_04.png")
    message(SEND_ERROR "--frames 2-4: exit ${rc}, wrote '${written}'\n${err}")
  endif()
  execute_process(COMMAND ${SWFRENDER} ${MOVIE} --advance 5 --trace --size 64x48
                          -o ${WORK}/advanced.png RESULT_VARIABLE rc OUTPUT_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/advanced.png OR NOT out STREQUAL "")
    message(SEND_ERROR "--advance 5 on a movie without scripts: exit ${rc}, traced '${out}'")
  endif()
  file(READ ${WORK}/series/f_03.png signature LIMIT 4 HEX)
  if(NOT signature STREQUAL "89504e47")
    message(SEND_ERROR "f_03.png is not a PNG (starts ${signature})")
  endif()
endif()
