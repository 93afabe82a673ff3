# hayride-save check against the build's levels: ctest -R hayride_save_check_scene.
# Each case is a save written with the tool's `write` from JSON and checked against level 1; a misfit
# is reported as one line and exits 1. Inputs: TOOL (the binary), WORK (a scratch folder).
include("${CMAKE_CURRENT_LIST_DIR}/SaveToolRun.cmake")

# save(NAME ENTITIES): WORK/NAME.sav written by `write` from {"entities": {ENTITIES}}.
function(save name entities)
  file(WRITE "${WORK}/${name}.json" "{\"entities\": {${entities}}}")
  run(0 write "${WORK}/${name}.json" "${WORK}/${name}.sav")
endfunction()

# misfit(NAME PATTERN ENTITIES [OPTIONS...]): checking gives exit 1 and exactly one line, matching
# PATTERN. OPTIONS default to --scene 1.
function(misfit name pattern entities)
  set(options ${ARGN})
  if(NOT options)
    set(options --scene 1)
  endif()
  save(${name} "${entities}")
  run(1 check "${WORK}/${name}.sav" ${options})
  string(REGEX REPLACE "[^\n]" "" newlines "${err}")
  string(LENGTH "${newlines}" count)
  if(NOT err MATCHES "^[^\n]*${name}\\.sav: [^\n]*${pattern}[^\n]*\n$")
    message(FATAL_ERROR "${name}: expected one line matching '${pattern}', got ${count}:\n${err}")
  endif()
endfunction()

set(vector "{\"type\": \"Corvel.Utilities.SerializableVector3\"")
set(capacity "{\"type\": \"CapacityUpgradeManager+SaveData\"")

# A save that fits: every saveable entity of level 1 with values it can hold.
save(clean "
  \"currency\": {\"Corvel.Currency.CurrencyManager\": 5000},
  \"upgrade-range\": {\"RangeUpgradeManager\": 2},
  \"upgrade-speed\": {\"SpeedUpgradeManager\": 1},
  \"upgrade-capacity\": {\"CapacityUpgradeManager\": ${capacity}, \"currentLevel\": 2, \"unlockedCarts\": 0, \"currentCartHayCount\": 4}},
  \"level-1-field\": {\"FieldManager\": {\"type\": \"List<int>\", \"items\": [0, 1, 849]}},
  \"level1-tutorial\": {\"TutorialManager\": 2},
  \"vehicle-level-1\": {\"PlayerMovement\": {\"type\": \"PlayerMovement+MovementSaveData\",
      \"position\": ${vector}, \"x\": 1.0, \"y\": 0.0, \"z\": 3.0},
      \"rotation\": ${vector}, \"x\": 0.0, \"y\": 90.0, \"z\": 0.0}}}")
run(0 check "${WORK}/clean.sav" --scene 1)
if(NOT out MATCHES "ok, 7 entities, 7 component records, all fit scene 1\n$")
  message(FATAL_ERROR "clean save against level 1:\n${out}${err}")
endif()
run(0 check --assets "${WORK}/clean.sav")
if(NOT out MATCHES "all fit every level \\(scenes 1, 2, ")
  message(FATAL_ERROR "clean save against every level:\n${out}${err}")
endif()
file(WRITE "${WORK}/empty.sav" "")
run(0 check "${WORK}/empty.sav" --scene 1)

# Each misfit, alone in its file, against level 1.
misfit(field-outside "scene 1: entity 'level-1-field', component 'FieldManager': harvested index 1536 is not an item of the field"
  "\"currency\": {\"Corvel.Currency.CurrencyManager\": 5000},
   \"level-1-field\": {\"FieldManager\": {\"type\": \"List<int>\", \"items\": [2, 1536]}}")
misfit(field-negative "component 'FieldManager': harvested index -1 is not an item"
  "\"level-1-field\": {\"FieldManager\": {\"type\": \"List<int>\", \"items\": [-1]}}")
misfit(field-duplicates "component 'FieldManager': 2 duplicate harvested indices dropped"
  "\"level-1-field\": {\"FieldManager\": {\"type\": \"List<int>\", \"items\": [5, 7, 5, 5]}}")
misfit(range-above "entity 'upgrade-range', component 'RangeUpgradeManager': saved level 40 is outside 1\\.\\.[0-9]+; clamped"
  "\"upgrade-range\": {\"RangeUpgradeManager\": 40}")
misfit(speed-below "component 'SpeedUpgradeManager': saved level 0 is outside 1\\.\\.[0-9]+; clamped to 1"
  "\"upgrade-speed\": {\"SpeedUpgradeManager\": 0}")
misfit(capacity-level "component 'CapacityUpgradeManager': saved level 2147483647 is outside"
  "\"upgrade-capacity\": {\"CapacityUpgradeManager\": ${capacity}, \"currentLevel\": 2147483647, \"unlockedCarts\": 0, \"currentCartHayCount\": 4}}")
misfit(capacity-carts "component 'CapacityUpgradeManager': saved cart index 50 is outside 0\\.\\."
  "\"upgrade-capacity\": {\"CapacityUpgradeManager\": ${capacity}, \"currentLevel\": 1, \"unlockedCarts\": 50, \"currentCartHayCount\": 4}}")
misfit(capacity-shape "component 'CapacityUpgradeManager': an int where a CapacityUpgradeManager\\+SaveData is expected"
  "\"upgrade-capacity\": {\"CapacityUpgradeManager\": 4}")
misfit(speed-null "component 'SpeedUpgradeManager': a null where an int is expected"
  "\"upgrade-speed\": {\"SpeedUpgradeManager\": null}")
misfit(currency-list "component 'Corvel.Currency.CurrencyManager': a List<int> where an int is expected"
  "\"currency\": {\"Corvel.Currency.CurrencyManager\": {\"type\": \"List<int>\", \"items\": [1]}}")
misfit(tutorial-below "entity 'level1-tutorial', component 'TutorialManager': saved part -3 is below 0"
  "\"level1-tutorial\": {\"TutorialManager\": -3}")
misfit(vehicle-infinite "entity 'vehicle-level-1', component 'PlayerMovement': position.x is not a finite number"
  "\"vehicle-level-1\": {\"PlayerMovement\": {\"type\": \"PlayerMovement+MovementSaveData\",
      \"position\": ${vector}, \"x\": \"Infinity\", \"y\": 0.0, \"z\": 3.0},
      \"rotation\": ${vector}, \"x\": 0.0, \"y\": 90.0, \"z\": 0.0}}}")
# Finite but far off the level (one flipped bit of x): the vehicle could reach nothing there.
misfit(vehicle-off-level "scene 1: entity 'vehicle-level-1', component 'PlayerMovement': position \\(1e\\+07, 0, 3\\) is outside the level"
  "\"vehicle-level-1\": {\"PlayerMovement\": {\"type\": \"PlayerMovement+MovementSaveData\",
      \"position\": ${vector}, \"x\": 1e7, \"y\": 0.0, \"z\": 3.0},
      \"rotation\": ${vector}, \"x\": 0.0, \"y\": 90.0, \"z\": 0.0}}}" --assets)
misfit(unknown-component "entity 'currency', component 'Corvel.Currency.Wallet': no such saveable component"
  "\"currency\": {\"Corvel.Currency.CurrencyManager\": 5000, \"Corvel.Currency.Wallet\": 5}")
misfit(unknown-entity "scene 1: entity 'barn': no level of the build holds it"
  "\"barn\": {\"FieldManager\": {\"type\": \"List<int>\", \"items\": [1]}}")
misfit(unknown-entity-anywhere "entity 'barn': no level of the build holds it"
  "\"barn\": {\"Corvel.Currency.CurrencyManager\": 1}" --assets)
# Another level's entity is not in level 1; checked against every level, it fits.
misfit(other-level "scene 1: entity 'level-2-field': not in this scene \\(scene 2 holds it"
  "\"level-2-field\": {\"FieldManager\": {\"type\": \"List<int>\", \"items\": [1]}}")
run(0 check "${WORK}/other-level.sav" --assets)
# A record of an entity every level holds is one line naming the levels.
misfit(shared-entity "scenes 1, 2, [0-9, ]+: entity 'upgrade-range', component 'RangeUpgradeManager': saved level 40"
  "\"upgrade-range\": {\"RangeUpgradeManager\": 40}" --assets)
# A misfit in one level alone names that level.
misfit(one-level "scene 1: entity 'level-1-field'"
  "\"level-1-field\": {\"FieldManager\": {\"type\": \"List<int>\", \"items\": [1536]}}" --assets)

# Several misfits: one line each, every other record still checked.
save(several "
  \"currency\": {\"Corvel.Currency.CurrencyManager\": 5000},
  \"upgrade-range\": {\"RangeUpgradeManager\": 40},
  \"upgrade-speed\": {\"SpeedUpgradeManager\": 2},
  \"level-1-field\": {\"FieldManager\": {\"type\": \"List<int>\", \"items\": [1536]}},
  \"barn\": {\"FieldManager\": {\"type\": \"List<int>\", \"items\": [1]}}")
run(1 check "${WORK}/several.sav" --scene 1)
string(REGEX REPLACE "[^\n]" "" newlines "${err}")
string(LENGTH "${newlines}" count)
if(NOT count EQUAL 3 OR NOT err MATCHES "'upgrade-range'" OR NOT err MATCHES "'level-1-field'"
   OR NOT err MATCHES "'barn'" OR err MATCHES "'currency'|'upgrade-speed'")
  message(FATAL_ERROR "several misfits: expected three lines, got ${count}:\n${err}")
endif()

# The file itself is never changed by a check.
file(SHA256 "${WORK}/several.sav" before)
run(1 check "${WORK}/several.sav" --assets)
file(SHA256 "${WORK}/several.sav" after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "check changed the file it checked")
endif()

# A scene that is not a level, a scene past the build, and malformed options are usage errors.
run(2 check "${WORK}/clean.sav" --scene 0)
if(NOT err MATCHES "scene 0 \\(Loader\\) is not a level")
  message(FATAL_ERROR "--scene 0:\n${err}")
endif()
run(2 check "${WORK}/clean.sav" --scene 99)
if(NOT err MATCHES "no scene 99 in the build")
  message(FATAL_ERROR "--scene 99:\n${err}")
endif()
run(2 check "${WORK}/clean.sav" --scene 1x)
run(2 check "${WORK}/clean.sav" --scene)
run(2 check "${WORK}/clean.sav" --scene 1 --assets)
message(STATUS "hayride-save check against the levels: all checks passed")
