// Test helper: an action run in a child process with a deadline, so that an action that waits
// for ever (an open of a FIFO, say) fails its test instead of holding the whole test binary.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace vhfedi::testing {

// What the action returned, or "timed out" once the deadline passed (the child is then
// killed), or "died" when the child ended without an answer.
std::string inChildProcess(const std::function<std::string()>& action,
                           std::chrono::milliseconds deadline = std::chrono::seconds(10));

}  // namespace vhfedi::testing
