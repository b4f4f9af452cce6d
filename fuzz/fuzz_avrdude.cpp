// Any output as avrdude's, through the reader of an upload: read whole or a
// byte at a time it tells the same progress and the same problem; progress
// stays within 0-100 and never goes back as more arrives.
#include "device/AvrdudeOutput.h"
#include "fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>

using namespace dover;
using dover::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    AvrdudeOutput whole;
    whole.Feed(bytes);
    AvrdudeOutput bytewise;
    int last = 0;
    for (const char byte : bytes) {
        bytewise.Feed(QByteArrayView(&byte, 1));
        Require(bytewise.Percent() >= last && bytewise.Percent() <= 100,
                "progress within 0-100, never back");
        last = bytewise.Percent();
    }
    Require(whole.Percent() == bytewise.Percent(), "the same progress in any pieces");
    Require(whole.Problem() == bytewise.Problem(), "the same problem in any pieces");
    Require((whole.Problem() == UploadProblem::None) == whole.ProblemLine().isEmpty(),
            "a problem comes with its line");
    return 0;
}
