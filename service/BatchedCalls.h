// Calls of one kind made by many threads at once run together. While one batch runs, the calls
// that arrive wait; the first of them to get its turn then runs all of them in one go. Under
// load one database statement so answers many requests; a call alone runs at once. Every call
// of a batch was made before the batch began, so no call gets a result older than itself.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace service {

template <typename Input, typename Output>
class BatchedCalls {
public:
    // Runs the inputs of one batch; returns one output per input, in their order. An exception
    // goes to every call of the batch.
    using RunBatch = std::function<std::vector<Output>(const std::vector<Input> &)>;

    explicit BatchedCalls(RunBatch run, std::size_t largestBatch = 256)
        : run_(std::move(run)), largestBatch_(largestBatch)
    {
    }
    BatchedCalls(const BatchedCalls &) = delete;
    BatchedCalls &operator=(const BatchedCalls &) = delete;

    // Blocks until the batch with this call has run.
    Output call(Input input)
    {
        Call mine(std::move(input));
        std::unique_lock lock(mutex_);
        waiting_.push_back(&mine);
        while (!mine.done) {
            if (running_) {
                mine.wake.wait(lock);
                continue;
            }
            runWaitingCalls(lock);
        }
        if (mine.error)
            std::rethrow_exception(mine.error);
        return std::move(*mine.output);
    }

private:
    struct Call {
        explicit Call(Input value) : input(std::move(value)) {}
        Input input;
        std::optional<Output> output;
        std::exception_ptr error;
        bool done = false;
        std::condition_variable wake;
    };

    // With the lock held and no batch running: runs the oldest waiting calls, hands each its
    // result and wakes it, then wakes the next waiting call to run the calls after them.
    void runWaitingCalls(std::unique_lock<std::mutex> &lock)
    {
        running_ = true;
        const std::size_t count = std::min(waiting_.size(), largestBatch_);
        std::vector<Call *> batch(waiting_.begin(), waiting_.begin() + std::ptrdiff_t(count));
        waiting_.erase(waiting_.begin(), waiting_.begin() + std::ptrdiff_t(count));
        lock.unlock();
        std::vector<Input> inputs;
        inputs.reserve(batch.size());
        for (const Call *call : batch)
            inputs.push_back(call->input);
        std::vector<Output> outputs;
        std::exception_ptr error;
        try {
            outputs = run_(inputs);
            if (outputs.size() != inputs.size())
                throw std::logic_error("A batch of calls returned a different number of results.");
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (error)
                batch[i]->error = error;
            else
                batch[i]->output = std::move(outputs[i]);
            batch[i]->done = true;
            batch[i]->wake.notify_one();
        }
        running_ = false;
        if (!waiting_.empty())
            waiting_.front()->wake.notify_one();
    }

    RunBatch run_;
    std::size_t largestBatch_;
    std::mutex mutex_;
    std::deque<Call *> waiting_;
    bool running_ = false;
};

} // namespace service
