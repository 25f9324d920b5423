#pragma once

#include "storage/ResultStore.h"

#include <boost/asio/thread_pool.hpp>
#include <functional>
#include <memory>

namespace server {

// The result store on a thread of its own: database calls block, and a slow database must never stall the
// matches. Jobs run one at a time in the order they were given; a job that throws is logged and dropped.
class StoreWorker {
public:
    explicit StoreWorker(std::unique_ptr<ResultStore> store);
    ~StoreWorker();

    // Runs `job` with the store on the worker's thread.
    void post(std::function<void(ResultStore&)> job);
    // Waits for every job given so far (the server's shut-down).
    void finish();

private:
    std::unique_ptr<ResultStore> store;
    boost::asio::thread_pool thread{1};
};

} // namespace server
