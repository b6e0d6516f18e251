// Fuzz target: item and line reading on arbitrary bytes must end cleanly at the end of the file.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/channels.h"
#include "console/runtime_error.h"

namespace {

std::string scratchFile() {
    return "/tmp/vhfedi-fuzz-read-" + std::to_string(::getpid());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vhfedi;
    static const std::string name = scratchFile();
    {
        Channels channels;
        channels.openForOutput(name, 1);
        channels.output(1).print(std::string_view(reinterpret_cast<const char*>(data), size));
        channels.close(1);
    }
    for (int byLine = 0; byLine < 2; ++byLine) {
        Channels channels;
        channels.openForInput(name, 1);
        std::size_t reads = 0;
        while (!channels.atEnd(1)) {
            const std::string text = byLine ? channels.readLine(1) : channels.readItem(1);
            if (text.size() > size) std::abort();
            if (++reads > size + 1) std::abort();  // every read consumes at least one byte
        }
        try {
            channels.readItem(1);
            std::abort();
        } catch (const RuntimeError& error) {
            if (error.code() != kInputPastEnd) std::abort();
        }
    }
    return 0;
}
