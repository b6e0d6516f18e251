// Fuzz target: item and line reading on arbitrary bytes must end cleanly at the end of the file,
// and must read the same wherever the reader's buffer happens to end.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "scratch_folder.h"
#include "textfiles/channels.h"
#include "textfiles/runtime_error.h"

namespace vhfedi::fuzzing {
namespace {

enum class Reading { Items, Lines };

// Every item (or line) of the file, then the error past its end.
std::vector<std::string> readAll(const std::string& name, Reading reading, std::size_t size) {
    Channels channels;
    channels.openForInput(name, Channel::Dat);
    std::vector<std::string> texts;
    while (!channels.atEnd(Channel::Dat)) {
        switch (reading) {
            case Reading::Items:
                texts.push_back(channels.readItem(Channel::Dat));
                break;
            case Reading::Lines:
                texts.push_back(channels.readLine(Channel::Dat));
                break;
        }
        if (texts.back().size() > size) std::abort();
        if (texts.size() > size + 1) std::abort();  // every read consumes at least one byte
    }
    try {
        channels.readItem(Channel::Dat);
        std::abort();
    } catch (const RuntimeError& error) {
        if (error.code() != kInputPastEnd) std::abort();
    }
    return texts;
}

void writeWithChannels(const std::string& name, std::string_view content) {
    Channels channels;
    channels.openForOutput(name, Channel::Dat);
    channels.output(Channel::Dat).print(content);
    channels.close(Channel::Dat);
}

}  // namespace
}  // namespace vhfedi::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vhfedi::fuzzing;
    static const ScratchFolder folder;
    if (size == 0) return 0;
    const ScratchFolder::Inside inside(folder);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    writeWithChannels("plain", bytes);
    // One line of padding in front, so that the buffer ends inside the first 256 bytes.
    const std::size_t padding = vhfedi::kFileBlockSize - 1 - data[0];
    std::string padded(padding - 2, 'x');
    padded += "\r\n";
    padded += bytes;
    writeWithChannels("padded", padded);

    for (const Reading reading : {Reading::Items, Reading::Lines}) {
        const std::vector<std::string> plain = readAll("plain", reading, size);
        std::vector<std::string> shifted = readAll("padded", reading, padded.size());
        if (shifted.empty() || shifted.front() != std::string(padding - 2, 'x')) std::abort();
        shifted.erase(shifted.begin());
        if (shifted != plain) std::abort();
    }
    return 0;
}
