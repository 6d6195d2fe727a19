# Precompiled headers. Nearly every source includes nlohmann JSON (through the field codecs of
# engine/data) and a good part of the standard library, and every test includes GoogleTest; parsed
# once per target group instead of once per source, they stop dominating the build.
#
# GCC 12 does not keep a header's `#pragma GCC diagnostic` in its precompiled form, among them
# those with which <bits/char_traits.h> silences known false positives of -Warray-bounds and
# -Wstringop-overflow in inlined std::string code. Should an -O2 build stop on one of these
# pointing into char_traits.h, that is the cause: build the string another way (or configure
# with -DBUNHOUSE_PCH=OFF to confirm).
#
# Only system headers go here. One of our own headers in the list would rebuild every source at
# each edit of it, and would hide a missing #include from the sources that rely on it.
set(BH_PCH_HEADERS
    <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdio> <cstring> <deque> <filesystem>
    <functional> <limits> <map> <memory> <optional> <set> <sstream> <string> <string_view>
    <type_traits> <unordered_map> <unordered_set> <utility> <vector>
    <nlohmann/json.hpp>)
set(BH_PCH_ENGINE_HEADERS
    <recastnavigation/DetourCommon.h> <recastnavigation/DetourCrowd.h>
    <recastnavigation/DetourNavMesh.h> <recastnavigation/DetourNavMeshBuilder.h>
    <recastnavigation/DetourNavMeshQuery.h> <recastnavigation/DetourTileCache.h>
    <recastnavigation/DetourTileCacheBuilder.h> <recastnavigation/Recast.h>)
set(BH_PCH_TEST_HEADERS <gtest/gtest.h>)

# bunhouse_precompile(TARGET HEADERS...) gives TARGET its own precompiled header;
# bunhouse_precompile(TARGET REUSE OTHER) uses OTHER's, which needs the same compile options
# (flags and -D definitions) on both targets, or GCC rejects it under -Winvalid-pch.
option(BUNHOUSE_PCH "Use precompiled headers" ON)
function(bunhouse_precompile target)
  if(NOT BUNHOUSE_PCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "REUSE" "HEADERS" ${ARGN})
  if(ARG_REUSE)
    target_precompile_headers(${target} REUSE_FROM ${ARG_REUSE})
  else()
    target_precompile_headers(${target} PRIVATE ${ARG_HEADERS})
  endif()
endfunction()
