# Runs the hayride-save binary on real files: ctest -R hayride_save_cli.
# Inputs: TOOL (the binary), DATA (tests/nrbf/data), WORK (a scratch folder).
include("${CMAKE_CURRENT_LIST_DIR}/SaveToolRun.cmake")

# check: a good file, a file the reference serializer wrote, an empty file, a file that is no save.
run(0 check "${DATA}/small-save.sav")
expect_match("${out}" "ok, 1 entities, 3 component records")
run(0 check "${DATA}/mono-sample.sav")
file(WRITE "${WORK}/empty.sav" "")
run(0 check "${WORK}/empty.sav")
file(WRITE "${WORK}/text.sav" "not a save")
run(1 check "${WORK}/text.sav")
expect_match("${err}" "not a valid save file: at byte 0: not an MS-NRBF stream")
run(2 check "${WORK}/missing.sav")
run(2 dump)
# Folders and special files are refused with the reason, not read until memory runs out.
run(2 dump "${WORK}")
expect_match("${err}" "not a regular file")
run(2 check /dev/zero)
expect_match("${err}" "not a regular file")
run(2 write "${WORK}" "${WORK}/out.sav")
expect_match("${err}" "not a regular file")

# dump, write, dump: the same JSON.
run(0 dump "${DATA}/mono-sample.sav")
file(WRITE "${WORK}/sample.json" "${out}")
expect_match("${out}" "\"Corvel.Currency.CurrencyManager\": 2147483647")
expect_match("${out}" "\"x\": 12.5")
expect_match("${out}" "\"y\": \"NaN:0x7fc00001\"")
run(0 write "${WORK}/sample.json" "${WORK}/rewritten.sav")
run(0 dump "${WORK}/rewritten.sav")
file(READ "${WORK}/sample.json" first)
if(NOT out STREQUAL first)
  message(FATAL_ERROR "dump after write differs:\n${out}\n---\n${first}")
endif()

# Our own file is written back byte for byte.
run(0 dump "${DATA}/small-save.sav")
file(WRITE "${WORK}/small.json" "${out}")
run(0 write "${WORK}/small.json" "${WORK}/small.sav")
file(SHA256 "${DATA}/small-save.sav" expected)
file(SHA256 "${WORK}/small.sav" actual)
if(NOT expected STREQUAL actual)
  message(FATAL_ERROR "write of small-save.json does not give small-save.sav")
endif()

# Null elements of a string list are shown as null and written back where they sat, byte for byte.
run(0 dump "${DATA}/store-nulls.sav")
file(WRITE "${WORK}/store-nulls.json" "${out}")
string(REGEX REPLACE "[ \n]" "" compact "${out}")
expect_match("${compact}" "\"items\":\\[null,\"HarvestRed\",null,null,\"SkyBlue\",null\\]")
run(0 write "${WORK}/store-nulls.json" "${WORK}/store-nulls.sav")
file(SHA256 "${DATA}/store-nulls.sav" nulls_expected)
file(SHA256 "${WORK}/store-nulls.sav" nulls_actual)
if(NOT nulls_expected STREQUAL nulls_actual)
  message(FATAL_ERROR "dump and write of store-nulls.sav does not give it back")
endif()

# write refuses to replace a folder.
run(2 write "${WORK}/small.json" "${WORK}")
expect_match("${err}" "not a regular file; refusing to replace it")

# write refuses JSON that is no save, and leaves the target alone.
file(WRITE "${WORK}/bad.json" "{\"entities\": {\"e\": {\"c\": {\"type\": \"Unknown\"}}}}")
run(1 write "${WORK}/bad.json" "${WORK}/small.sav")
expect_match("${err}" "unknown record type")
file(SHA256 "${WORK}/small.sav" after)
if(NOT after STREQUAL expected)
  message(FATAL_ERROR "a refused write changed the target file")
endif()
message(STATUS "hayride-save: all checks passed")
