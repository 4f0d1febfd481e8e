// libFuzzer entry for the resource-fork reader and the resource calls over it: fuzz_resourceFork
// of the fuzz build (scripts/fuzz resourceFork; seeds in tests/fixtures/fuzz/resourceFork/).
//
// Every input that crashes or breaks an invariant below goes into
// tests/fixtures/resources/malformed/ (if the reader must refuse it) or into a named test.

#include "platform/resources/ResourceFork.h"
#include "platform/resources/ResourceManager.h"
#include "platform/toolbox/Memory.h"
#include "platform/toolbox/ResultCodes.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

// Opens the accepted fork through the resource calls, touches every resource, writes it back
// and checks that the written fork reads as the same fork.
void exerciseCalls(const std::vector<unsigned char>& bytes, const vorn::tResourceFork& fork) {
    static CMemoryResourceForkStorage storage;
    gResourceForkStorage.install(&storage);
    storage.put("/fuzz", {0, 0, bytes});
    const SInt16 refNum = FSpOpenResFile("/fuzz", 3);
    require(refNum > 0);
    for (const auto& [key, resource] : fork.resources) {
        Handle h = Get1Resource(key.type, key.id);
        require(h && GetHandleSize(h) == resource.data.size());
        ChangedResource(h);
        if (key.id % 2)
            ReleaseResource(h);
    }
    CloseResFile(refNum);
    require(ResError() == noErr);
    vorn::tResourceFork written;
    require(vorn::decodeResourceFork(storage.find("/fuzz")->resourceFork, written) == noErr);
    require(written == fork);
}

} // namespace

int fuzzResourceFork(const std::uint8_t* data, std::size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    vorn::tResourceFork fork;
    const OSErr error = vorn::decodeResourceFork(bytes, fork);
    require(error == noErr || error == mapReadErr);
    if (error)
        return 0;

    std::vector<unsigned char> encoded;
    if (vorn::encodeResourceFork(fork, encoded) == noErr) {
        vorn::tResourceFork again;
        require(vorn::decodeResourceFork(encoded, again) == noErr && again == fork);
        std::vector<unsigned char> encodedAgain;
        require(vorn::encodeResourceFork(again, encodedAgain) == noErr && encodedAgain == encoded);
        exerciseCalls(bytes, fork);
    }
    return 0;
}
