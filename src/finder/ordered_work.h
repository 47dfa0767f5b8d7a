#pragma once
// Runs one job per item on worker threads and hands the results back on the
// calling thread in item order, so output stays in order however the work
// is spread.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace tk {

// `work(i)` runs on a worker; `deliver(i, result)` on the caller, for i =
// 0, 1, 2 ... in turn; `idle(next)` on the caller about every `tick` while
// it waits for item `next`. At most `threads` workers (at least one).
template <class Result>
void RunInOrder(std::size_t count, unsigned threads, const std::function<Result(std::size_t)>& work,
                const std::function<void(std::size_t, Result&)>& deliver,
                const std::function<void(std::size_t)>& idle = {},
                std::chrono::milliseconds tick = std::chrono::milliseconds(100)) {
    if (count == 0)
        return;
    if (threads < 1)
        threads = 1;
    if (threads > count)
        threads = static_cast<unsigned>(count);
    if (threads == 1) {
        // One worker would only hand each result over to a waiting caller:
        // two thread switches an item, which for small files cost more than
        // the items.
        for (std::size_t i = 0; i < count; ++i) {
            Result r = work(i);
            deliver(i, r);
        }
        return;
    }
    std::vector<std::optional<Result>> results(count);
    // What a job threw (memory that cannot be had, say) goes back to the
    // caller with the item, in place of its result.
    std::vector<std::exception_ptr> failures(count);
    std::atomic<std::size_t> claimed{0};
    std::mutex mutex;
    std::condition_variable ready;
    // The item the caller sleeps on; a worker wakes it only for that one,
    // since waking it for every item costs more than the items themselves.
    std::size_t awaited = count;

    auto worker = [&] {
        for (std::size_t i = claimed.fetch_add(1); i < count; i = claimed.fetch_add(1)) {
            std::optional<Result> r;
            std::exception_ptr failure;
            try {
                r.emplace(work(i));
            } catch (...) {
                failure = std::current_exception();
            }
            bool wake;
            {
                std::lock_guard lock(mutex);
                results[i] = std::move(r);
                failures[i] = failure;
                wake = i == awaited;
            }
            if (wake)
                ready.notify_one();
        }
    };
    std::vector<std::thread> pool;
    // However the caller leaves (a job's error, or deliver's), the workers
    // take no more items and are joined: a thread left running ends the
    // program.
    struct Joiner {
        std::vector<std::thread>& pool;
        std::atomic<std::size_t>& claimed;
        std::size_t count;
        ~Joiner() {
            claimed.store(count);
            for (auto& t : pool)
                t.join();
        }
    } joiner{pool, claimed, count};
    pool.reserve(threads);
    for (unsigned t = 0; t < threads; ++t) {
        try {
            pool.emplace_back(worker);
        } catch (const std::system_error&) {
            break; // fewer threads than asked, under a limit
        }
    }
    if (pool.empty()) {
        // Not one thread could start: the calling thread does the work.
        for (std::size_t i = claimed.fetch_add(1); i < count; i = claimed.fetch_add(1)) {
            Result r = work(i);
            deliver(i, r);
        }
        return;
    }

    std::vector<Result> batch;
    for (std::size_t next = 0; next < count;) {
        {
            std::unique_lock lock(mutex);
            while (!results[next] && !failures[next]) {
                awaited = next;
                if (idle) {
                    lock.unlock();
                    idle(next);
                    lock.lock();
                    if (!results[next] && !failures[next])
                        ready.wait_for(lock, tick);
                } else {
                    ready.wait(lock);
                }
            }
            awaited = count;
            // Everything finished in a row is taken at once.
            std::size_t i = next;
            for (; i < count && results[i]; ++i) {
                batch.push_back(std::move(*results[i]));
                results[i].reset();
            }
            if (i < count && failures[i] && batch.empty())
                std::rethrow_exception(failures[i]);
        }
        for (Result& r : batch)
            deliver(next++, r);
        batch.clear();
    }
}

} // namespace tk
