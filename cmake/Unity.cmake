# Unity builds. The libraries compile their sources in batches, each batch one translation unit:
# most of a source's compile time goes to instantiating and optimising the same header code
# (nlohmann JSON, the field codecs of engine/data, std::function) that its neighbours instantiate
# too, and a batch does that once. This cuts the libraries' compile time about threefold.
#
# What it asks of the sources: the names a .cpp keeps to itself (an anonymous namespace or
# `static`) must not clash with those of another .cpp of the same library, since several of them
# now meet in one translation unit. A clash shows as "redefinition of ..." in a
# Unity/unity_N_cxx.cxx file; give the helper a more specific name, or list the source in
# BUNHOUSE_UNITY_SKIP below until it gets one. The tests are not built this way (their files
# share many local names), nor are the benchmarks (one program each).
option(BUNHOUSE_UNITY "Compile the libraries' sources in batches (unity build)" ON)
set(BUNHOUSE_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")

# Sources whose file-local names clash with a neighbour's; each compiles on its own.
set(BUNHOUSE_UNITY_SKIP
    engine/data/Codec.cpp              # its `json` alias hides the bh::json helpers of Json.h
    engine/platform/Haptics.cpp        # state(), as in Log.cpp and DataFolder.cpp
    engine/platform/Log.cpp            # state()
    engine/platform/PlayerPrefs.cpp    # `json` alias, as Codec.cpp
    game/production/DropArea_Boxes.cpp # flightSeconds(), as in ItemReciver_InPlayer.cpp
)

# bunhouse_unity(TARGET) batches TARGET's sources.
function(bunhouse_unity target)
  if(NOT BUNHOUSE_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                                             UNITY_BUILD_BATCH_SIZE ${BUNHOUSE_UNITY_BATCH})
  get_target_property(srcs ${target} SOURCES)
  foreach(skip ${BUNHOUSE_UNITY_SKIP})
    if("${CMAKE_SOURCE_DIR}/${skip}" IN_LIST srcs)
      set_source_files_properties(${CMAKE_SOURCE_DIR}/${skip} TARGET_DIRECTORY ${target}
                                  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  # GCC takes a source included into a batch for a header, and then warns about each class that
  # holds a type of the source's own anonymous namespace (harmless in a .cpp).
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()
