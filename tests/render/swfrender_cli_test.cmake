# Runs swfrender on bad command lines and bad files: each must fail with a
# non-zero exit and say why on stderr, never crash.
# Usage: cmake -DSWFRENDER=path -DWORK=dir -P swfrender_cli_test.cmake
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
expect_failure("missing file" "cannot open '${WORK}/missing.swf'" ${WORK}/missing.swf --info)
expect_failure("not a movie" "not_a_movie.swf: .*signature" ${WORK}/not_a_movie.swf --info)
expect_failure("truncated" "truncated.swf: " ${WORK}/truncated.swf -o ${WORK}/t.png)

execute_process(COMMAND ${SWFRENDER} --help RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "--frames A-B")
  message(SEND_ERROR "--help: expected the usage on stdout and exit 0, got ${rc}")
endif()
