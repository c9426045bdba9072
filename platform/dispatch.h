#pragma once

#include <exception>
#include <functional>
#include <stdexcept>

class QString;

namespace platform {

// The silent abort: ends an event handler without any message.
class Abort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] void silentAbort();

// Any other error of the program or the layer.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs an event handler. A silent abort ends it quietly; any other error is
// shown in the default error report: OK goes back to the event loop, Cancel
// ends the program through the normal shutdown with exit code 0.
void dispatch(const std::function<void()> &handler);

// The default error report for one message, as dispatch shows it.
// Returns true when the user chose to go on (OK).
bool showErrorReport(const QString &message);

} // namespace platform
