/*
 * Checks that a CCameraExplore section stays stable once written and reread.
 */
#include "camera/ccameraexplore.h"
#include "camera_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return orvant::fuzz::fuzzCameraSection<zelvanor::CCameraExplore>(data, size);
}
