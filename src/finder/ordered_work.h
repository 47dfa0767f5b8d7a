#pragma once
// Runs one job per item on worker threads and hands the results back on the
// calling thread in item order, so output stays in order however the work
// is spread.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tk {

// `work(i)` runs on a worker; `deliver(i, result)` on the caller, for i =
// 0, 1, 2 ... in turn; `idle(done)` on the caller about every `tick` while
// it waits. At most `threads` workers (at least one).
template <class Result>
void RunInOrder(std::size_t count, unsigned threads, const std::function<Result(std::size_t)> &work,
                const std::function<void(std::size_t, Result &)> &deliver,
                const std::function<void(std::size_t)> &idle = {},
                std::chrono::milliseconds tick = std::chrono::milliseconds(100)) {
    if (count == 0)
        return;
    if (threads < 1)
        threads = 1;
    if (threads > count)
        threads = static_cast<unsigned>(count);
    std::vector<std::optional<Result>> results(count);
    std::mutex mutex;
    std::condition_variable ready;
    std::size_t next = 0;
    // Workers keep ahead of delivery by a bounded distance, so results of a
    // long run do not pile up in memory behind one slow item.
    const std::size_t window = static_cast<std::size_t>(threads) * 8;
    std::size_t delivered = 0;
    std::condition_variable room;

    auto worker = [&] {
        while (true) {
            std::size_t i;
            {
                std::unique_lock lock(mutex);
                room.wait(lock, [&] { return next >= count || next < delivered + window; });
                if (next >= count)
                    return;
                i = next++;
            }
            Result r = work(i);
            {
                std::lock_guard lock(mutex);
                results[i] = std::move(r);
            }
            ready.notify_all();
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(threads);
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back(worker);

    for (std::size_t i = 0; i < count; ++i) {
        std::optional<Result> r;
        {
            std::unique_lock lock(mutex);
            while (!results[i]) {
                if (idle) {
                    lock.unlock();
                    idle(i);
                    lock.lock();
                    ready.wait_for(lock, tick, [&] { return results[i].has_value(); });
                } else {
                    ready.wait(lock, [&] { return results[i].has_value(); });
                }
            }
            r = std::move(results[i]);
            results[i].reset();
            delivered = i + 1;
        }
        room.notify_all();
        deliver(i, *r);
    }
    for (auto &t : pool)
        t.join();
}

} // namespace tk
