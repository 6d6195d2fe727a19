// The entry point of one libFuzzer program: the build links this file with one target file, so
// the one registered target is the one fuzzed.
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bhfuzz::Target& target = bhfuzz::targets().at(0);
    target.run(data, size);
    return 0;
}
