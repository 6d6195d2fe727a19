# Unity builds. The libraries and the test programs compile their sources in batches, each
# batch one translation unit: most of a source's compile time goes to instantiating and
# optimising the same header code (nlohmann JSON, the field codecs of engine/data,
# std::function, GoogleTest's assertions) that its neighbours instantiate too, and a batch does
# that once.
#
# A batch holds up to BUNHOUSE_UNITY_BATCH sources of one folder; a test program's batches hold
# those of its whole layer (tests/<layer>), whose folders are mostly too small to batch well on
# their own (a batch costs about two seconds before its first line: the precompiled header,
# GoogleTest's and the codecs' common code). What it asks of the sources: the names a .cpp keeps
# to itself (an anonymous namespace or `static`) must not clash with those of another .cpp of
# the same folder (of a test program: the same layer), since they now meet in one translation
# unit. A clash shows as "redefinition of ..." (or a name that suddenly means something else) in
# a Unity/unity_<folder>_<n>_cxx.cxx file; give the helper a more specific name, or list the
# source in BUNHOUSE_UNITY_SKIP. Configure with -DBUNHOUSE_UNITY=OFF to compile every source on
# its own. The benchmarks are one program each and are not batched.
option(BUNHOUSE_UNITY "Compile the libraries' sources in batches (unity build)" ON)
set(BUNHOUSE_UNITY_BATCH 16 CACHE STRING "Most sources of one folder in a unity batch")

# Sources (relative to the source tree) that compile on their own, each for the name it shares
# with a neighbour.
set(BUNHOUSE_UNITY_SKIP)

# bunhouse_unity(TARGET [DEPTH N]) batches TARGET's sources folder by folder, or, with DEPTH, by
# the first N parts of their folder (DEPTH 2: tests/engine/core and tests/engine/data together).
function(bunhouse_unity target)
  if(NOT BUNHOUSE_UNITY)
    return()
  endif()
  cmake_parse_arguments(ARG "" "DEPTH" "" ${ARGN})
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  get_target_property(srcs ${target} SOURCES)
  list(SORT srcs)
  foreach(src ${srcs})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    if(rel IN_LIST BUNHOUSE_UNITY_SKIP OR NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(dir ${rel} DIRECTORY)
    if(ARG_DEPTH)
      string(REPLACE "/" ";" parts "${dir}")
      list(SUBLIST parts 0 ${ARG_DEPTH} parts)
      list(JOIN parts "/" dir)
    endif()
    string(MAKE_C_IDENTIFIER "${dir}" key)
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
    endif()
    math(EXPR batch "${count_${key}} / ${BUNHOUSE_UNITY_BATCH}")
    math(EXPR count_${key} "${count_${key}} + 1")
    set_source_files_properties(${src} TARGET_DIRECTORY ${target}
                                PROPERTIES UNITY_GROUP "${key}_${batch}")
  endforeach()
  # GCC takes a source included into a batch for a header, and then warns about each class that
  # holds a type of the source's own anonymous namespace (harmless in a .cpp). Only GCC has the
  # warning (clang builds the fuzzing programs).
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()
