# hayride-save export and import on real data folders: ctest -R hayride_save_backup.
# Inputs: TOOL (the binary), WORK (a scratch folder).
include("${CMAKE_CURRENT_LIST_DIR}/SaveToolRun.cmake")

# folder(DIR CURRENCY): a data folder holding a save of level 1 with that much money and preferences
# naming the vehicle look in use.
function(folder dir currency)
  file(MAKE_DIRECTORY "${dir}")
  file(WRITE "${WORK}/save-${currency}.json" "{\"entities\": {
    \"currency\": {\"Corvel.Currency.CurrencyManager\": ${currency}},
    \"level-1-field\": {\"FieldManager\": {\"type\": \"List<int>\", \"items\": [0, 1, 849]}}}}")
  run(0 write "${WORK}/save-${currency}.json" "${dir}/save.sav")
  file(COPY_FILE "${dir}/save.sav" "${dir}/save.sav.backup")
  file(WRITE "${dir}/prefs.json" "{\"format\": 1, \"ints\": {\"last_completed_level_number\": 2}, \"floats\": {},
    \"strings\": {\"current_version\": \"0.1.0\", \"store_item_in_use\": \"Harvest Red\"}}\n")
endfunction()

# state(DIR VAR): every entry of DIR with the SHA-256 of its bytes, for telling whether it changed.
function(state dir var)
  file(GLOB entries RELATIVE "${dir}" "${dir}/*" "${dir}/.*")
  list(SORT entries)
  set(text "")
  foreach(entry ${entries})
    file(SHA256 "${dir}/${entry}" sum)
    string(APPEND text "${entry} ${sum}\n")
  endforeach()
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# Export, remove the folder, import: dump shows the same save, the preferences are the same bytes and
# the save's copy beside it is the save.
folder("${WORK}/home" 1234)
run(0 dump "${WORK}/home/save.sav")
set(dumped "${out}")
run(0 export "${WORK}/progress.hayride" --data-dir "${WORK}/home")
expect_match("${out}" "exported .*home to .*progress.hayride: save.sav \\([0-9]+ bytes\\), prefs.json \\([0-9]+ bytes\\)")
file(COPY_FILE "${WORK}/home/prefs.json" "${WORK}/prefs-before.json")
file(REMOVE_RECURSE "${WORK}/home")
run(0 import --data-dir "${WORK}/home" "${WORK}/progress.hayride")
expect_match("${out}" "imported .*progress.hayride into .*home")
run(0 dump "${WORK}/home/save.sav")
if(NOT out STREQUAL dumped)
  message(FATAL_ERROR "the imported save differs:\n${out}\n---\n${dumped}")
endif()
foreach(pair "home/prefs.json;prefs-before.json" "home/save.sav.backup;home/save.sav")
  list(GET pair 0 a)
  list(GET pair 1 b)
  file(SHA256 "${WORK}/${a}" sa)
  file(SHA256 "${WORK}/${b}" sb)
  if(NOT sa STREQUAL sb)
    message(FATAL_ERROR "${a} is not ${b} after the import")
  endif()
endforeach()

# Imported over another player's folder, the files it replaces are kept aside, byte for byte.
folder("${WORK}/other" 99)
file(SHA256 "${WORK}/other/save.sav" replaced_save)
file(WRITE "${WORK}/other/prefs.json" "{\"format\": 1, \"ints\": {\"sound_settings\": 0}}\n")
file(SHA256 "${WORK}/other/prefs.json" replaced_prefs)
run(0 import "${WORK}/progress.hayride" --data-dir "${WORK}/other")
expect_match("${out}" "kept the replaced .*other/save.sav as .*other/save.sav.replaced-[0-9]+T[0-9]+Z")
foreach(name save.sav save.sav.backup prefs.json)
  file(GLOB aside "${WORK}/other/${name}.replaced-*")
  list(LENGTH aside count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one ${name}.replaced-<time>, found: ${aside}")
  endif()
endforeach()
file(GLOB aside "${WORK}/other/save.sav.replaced-*")
file(SHA256 "${aside}" kept)
if(NOT kept STREQUAL replaced_save)
  message(FATAL_ERROR "the save kept aside is not the one replaced")
endif()
file(GLOB aside "${WORK}/other/prefs.json.replaced-*")
file(SHA256 "${aside}" kept)
if(NOT kept STREQUAL replaced_prefs)
  message(FATAL_ERROR "the preferences kept aside are not the ones replaced")
endif()
run(0 dump "${WORK}/other/save.sav")
expect_match("${out}" "\"Corvel.Currency.CurrencyManager\": 1234")

# Files that are no fit backup are refused with the reason and exit 1, and change nothing: damaged,
# foreign, a save that is no save (its part whole: "not a save", CRC-32 3e92a20f), preferences the
# store cannot read ('{"format": 2}', c919ee4a), and a save of an entity no level holds.
file(READ "${WORK}/progress.hayride" good)
string(LENGTH "${good}" length)
math(EXPR half "${length} / 2")
string(SUBSTRING "${good}" 0 ${half} truncated)
string(REGEX REPLACE "\"crc32\":\"([0-9a-f]+)\"" "\"crc32\":\"00000000\"" wrong_crc "${good}")
set(no_save "{\"format\":\"hayride-backup\",\"version\":1,\"files\":{\"save.sav\":{\"size\":10,\"crc32\":\"3e92a20f\",\"base64\":\"bm90IGEgc2F2ZQ==\"},\"prefs.json\":null}}")
set(bad_prefs "{\"format\":\"hayride-backup\",\"version\":1,\"files\":{\"save.sav\":null,\"prefs.json\":{\"size\":13,\"crc32\":\"c919ee4a\",\"base64\":\"eyJmb3JtYXQiOiAyfQ==\"}}}")
file(MAKE_DIRECTORY "${WORK}/stray")
file(WRITE "${WORK}/stray.json" "{\"entities\": {\"barn\": {\"Corvel.Currency.CurrencyManager\": 5}}}")
run(0 write "${WORK}/stray.json" "${WORK}/stray/save.sav")
run(0 export "${WORK}/stray.hayride" --data-dir "${WORK}/stray")
file(READ "${WORK}/stray.hayride" unfit)
set(cases
  "truncated|not a hayride backup \\(not JSON, or cut short\\)"
  "wrong_crc|damaged: the part \"save.sav\" does not match its CRC-32"
  "no_save|its save is not a valid save file: at byte 0"
  "bad_prefs|its preferences are damaged: unknown format"
  "unfit|its save does not fit the game's levels: entity 'barn': no level of the build holds it")
state("${WORK}/home" before)
foreach(case ${cases})
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 pattern)
  file(WRITE "${WORK}/${name}.hayride" "${${name}}")
  run(1 import "${WORK}/${name}.hayride" --data-dir "${WORK}/home")
  expect_match("${err}" "${name}.hayride: not imported: ${pattern}")
  state("${WORK}/home" after)
  if(NOT after STREQUAL before)
    message(FATAL_ERROR "refusing ${name}.hayride changed the folder:\n${before}---\n${after}")
  endif()
endforeach()
run(1 import /etc/hostname --data-dir "${WORK}/home")
run(2 import "${WORK}/missing.hayride" --data-dir "${WORK}/home")

# Neither runs beside a game: a holder of the folder's lock keeps both out.
execute_process(COMMAND flock -n "${WORK}/home/.lock" "${TOOL}" import "${WORK}/progress.hayride"
                        --data-dir "${WORK}/home"
                RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 2 OR NOT err MATCHES "another hayride is using the data folder")
  message(FATAL_ERROR "import beside a holder of the lock: exit ${status}\n${err}")
endif()
execute_process(COMMAND flock -n "${WORK}/home/.lock" "${TOOL}" export "${WORK}/x.hayride" --data-dir "${WORK}/home"
                RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 2 OR NOT err MATCHES "another hayride is using the data folder")
  message(FATAL_ERROR "export beside a holder of the lock: exit ${status}\n${err}")
endif()

# Usage: a file is needed, --data-dir takes a value that is not empty.
run(2 export)
# (run() would drop the empty argument.)
execute_process(COMMAND "${TOOL}" import "${WORK}/progress.hayride" --data-dir ""
                RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 2 OR NOT err STREQUAL "empty value for --data-dir\n")
  message(FATAL_ERROR "import --data-dir \"\": exit ${status}\n${err}")
endif()
message(STATUS "hayride-save export and import: all checks passed")
