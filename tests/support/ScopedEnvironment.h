#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

// Sets (or, given nullopt, unsets) environment variables of this process until it goes, then puts back
// what they were.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved)
            apply(name, value);
    }

    void set(const std::string& name, const std::optional<std::string>& value) {
        if (!saved.contains(name)) {
            const char* old = std::getenv(name.c_str());
            saved[name] = old ? std::optional<std::string>{old} : std::nullopt;
        }
        apply(name, value);
    }

private:
    static void apply(const std::string& name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }

    std::map<std::string, std::optional<std::string>> saved;
};
