#include "StoreWorker.h"

#include <boost/asio/post.hpp>
#include <exception>
#include <iostream>

namespace server {

StoreWorker::StoreWorker(std::unique_ptr<ResultStore> resultStore) : store(std::move(resultStore)) {}

StoreWorker::~StoreWorker() { finish(); }

void StoreWorker::post(std::function<void(ResultStore&)> job) {
    boost::asio::post(thread, [this, job = std::move(job)] {
        try {
            job(*store);
        } catch (const std::exception& failure) {
            std::cerr << "longdraw-server: database: " << failure.what() << '\n';
        }
    });
}

void StoreWorker::finish() { thread.join(); }

} // namespace server
