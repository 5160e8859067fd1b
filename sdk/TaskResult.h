#pragma once
#include <string>

namespace sdk {

// How an asynchronous Firebase call ended. Answers are only ever delivered once the work has
// ended, so a TaskResult handed to game code is always finished.
struct TaskResult {
    enum class Status { Completed, Faulted, Canceled };
    Status status = Status::Completed;
    std::string error;  // why it faulted; empty otherwise

    bool IsCompleted() const { return true; }  // finished, whichever way
    bool IsCompletedSuccessfully() const { return status == Status::Completed; }
    bool IsFaulted() const { return status == Status::Faulted; }
    bool IsCanceled() const { return status == Status::Canceled; }
};

}  // namespace sdk
