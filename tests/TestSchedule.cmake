# How ctest schedules the tests (read by ctest after the test lists of the test programs; see
# tests/CMakeLists.txt and `make test`).
#
# - Every test takes one slot of the "cpus" resource while it runs, except those that spend most
#   of their time waiting (on a server's time-out, on the disk under a killed writer), listed in
#   bh_waiting_tests: `make test` gives ctest as many "cpus" slots as build jobs and a few more
#   test slots, so the waiting tests run beside as many computing tests as there are cores.
# - The long tests start first (COST, in seconds; ctest replaces it by the times it measured once
#   a tree has run its tests), so that no core sits idle at the end behind one long test. A test
#   that takes more than about five seconds in either build joins bh_long_tests:
#   `python3 -B tools/slowtests.py build build-asan` lists those of the trees' last runs
#   (<build>/Testing/Temporary/CTestCostData.txt) that have no COST here.
#
# The file is <build>/cpus.json, named to ctest by the top CMakeLists.txt: one slot a core when
# configured, JOBS slots once `make test` wrote it, so a plain `ctest -j N` keeps to the slots too.
#
# Set by tests/CMakeLists.txt: bh_test_lists (the variables that list each program's tests) and
# bh_sanitized (the sanitizer build). The tests added by name in CMake take their slot there.

# Regular expression of test names, seconds in the normal build, seconds in the sanitizer build
# (one core of a loaded machine).
set(bh_long_tests
    "^StaffedLevel\\.SixtyMinutes" 27 106
    "^DiningConservation\\.ThirtyMinutes" 8 35
    "^MoneyConservation\\.ThirtyMinutes" 8 32
    "^EveryWrittenFile/KillSafety\\..*/prefs_json" 28 19
    "^EveryWrittenFile/KillSafety\\..*/AdsNetworkData_json" 15 21
    "^EveryWrittenFile/KillSafety\\..*/q_sqlite" 12 22
    "^CrashSafety\\.KillsAtRandomMoments" 4 18
    "^Levels/SweepLevel\\.ReplacingLoads" 3 12
    "^Levels/SweepLevel\\.LoadsOnTop" 2.5 8
    "^Levels/SweepLevel\\.EveryReadOfEveryObject" 0.5 7
    "^CollectorTest\\.AnHourWithTheCollectorDown" 4 13
    "^RemoteConfiguration\\.EachKindOfAnswer" 11 12
    "^Card\\.ABrokenOrOversizedCatalogue" 10 10
    "^EveryFetcherAndFault/NetworkFaults\\..*/configuration_(time_out|slow_body)" 10 10
    "^Soak\\.TenHours" 1.2 8
    "^CompletionDriver\\.LevelsOneToFive" 3 7.4
    "^Conservation\\.TenMinutes" 1.3 7
    "^CheckScenesTest\\." 1.5 5
    "^Dining\\.AFourSeatTable" 0.5 5)

# Regular expressions of the tests that mostly wait: a real time-out of a local server, or the
# disk under writers killed at random moments (a third of their time on a processor).
set(bh_waiting_tests
    "^EveryWrittenFile/KillSafety\\."
    "^RemoteConfiguration\\.EachKindOfAnswerSettlesOnceOnTheRightDocument$"
    "^Card\\.ABrokenOrOversizedCatalogueKeepsTheOneInUse$"
    "^EveryFetcherAndFault/NetworkFaults\\..*_(time_out|slow_body)( |$)"
    "^Statuses/CollectorAnswers\\..*/slower_than_the_timeout( |$)")

set(bh_all_tests)
foreach(list IN LISTS bh_test_lists)
  list(APPEND bh_all_tests ${${list}})
endforeach()
foreach(test IN LISTS bh_all_tests)
  set(groups "cpus:1")
  foreach(pattern IN LISTS bh_waiting_tests)
    if(test MATCHES "${pattern}")
      set(groups "")
      break()
    endif()
  endforeach()
  set(cost 0)
  set(rest ${bh_long_tests})
  while(rest)
    list(POP_FRONT rest pattern normal sanitized)
    if(test MATCHES "${pattern}")
      if(bh_sanitized)
        set(cost ${sanitized})
      else()
        set(cost ${normal})
      endif()
      break()
    endif()
  endwhile()
  set_tests_properties("${test}" PROPERTIES RESOURCE_GROUPS "${groups}" COST ${cost})
endforeach()
