#pragma once

#include "platform/HttpClient.h"

#include <map>
#include <string>
#include <vector>

namespace platform {

// An HTTP client for tests: answers each address from `replies` at once, or, while `holdReplies` is set,
// when the test calls answerAll(). An address it does not know fails as an unreachable host would.
class ScriptedHttpClient : public HttpClient {
public:
    Pending<HttpReply> get(const std::string& address) override {
        asked.push_back(address);
        Pending<HttpReply> reply;
        waiting.emplace_back(address, reply);
        if (!holdReplies)
            answerAll();
        return reply;
    }

    void answerAll() {
        for (const auto& [address, reply] : waiting) {
            if (const auto known = replies.find(address); known != replies.end()) {
                reply.complete(known->second);
            } else {
                HttpReply unreachable;
                unreachable.error = "Could not resolve host: " + address;
                reply.complete(unreachable);
            }
        }
        waiting.clear();
    }

    std::map<std::string, HttpReply> replies;
    bool holdReplies = false;
    std::vector<std::string> asked;

private:
    std::vector<std::pair<std::string, Pending<HttpReply>>> waiting;
};

} // namespace platform
