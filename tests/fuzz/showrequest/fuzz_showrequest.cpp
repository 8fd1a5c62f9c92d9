// SPDX-License-Identifier: GPL-3.0-or-later
// The running instance reads whatever a client sends, a piece at a time. Fed the bytes one more
// at a time, as they may arrive, the reader must only ever wait on a strict start of the request,
// take exactly the request, and never take anything back once it has rejected.
#include "ShowRequest.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using ShowRequest::Verdict;
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    bool rejected = false;
    for (std::size_t length = 0; length <= bytes.size(); ++length) {
        const std::string_view received = bytes.substr(0, length);
        const Verdict verdict = ShowRequest::read(received);
        if (rejected && verdict != Verdict::Rejected)
            std::abort();
        if ((verdict == Verdict::Complete) != (received == ShowRequest::request))
            std::abort();
        if (verdict == Verdict::Waiting && length >= ShowRequest::request.size())
            std::abort();
        rejected = verdict == Verdict::Rejected;
    }
    return 0;
}
