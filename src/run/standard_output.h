// Standard output as --check, --help and --version write it: every write is looked at, and the
// OS's reason for the first that failed is kept, as a stream that has failed once gives no
// reason for its later failures.
#pragma once

#include <cstdio>
#include <string_view>

namespace vhfedi {

class StandardOutput {
public:
    explicit StandardOutput(std::FILE* stream) : stream_(stream) {}

    void write(std::string_view text);
    // What the stream holds goes out, before a line on stderr that must follow it.
    void flush();
    // After a failed write, "vhfedi: standard output: <the OS's reason>" on `err`; true then.
    bool toldFailure(std::FILE* err) const;

private:
    void look(bool failed);

    std::FILE* stream_;
    int error_ = 0;
};

}  // namespace vhfedi
