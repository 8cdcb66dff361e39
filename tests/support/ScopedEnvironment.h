// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sets (or, with a null value, removes) environment variables while it lives; each comes back
// as it was afterwards.
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Saves the state of each variable just before changing it, and the destructor puts the saved
// states back, newest first. The environment belongs to the whole process, so objects that change
// the same variable must end in reverse order of their making.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(std::initializer_list<std::pair<const char*, std::string>> values,
                               std::initializer_list<const char*> removed = {}) {
        for (const auto& [name, value] : values) {
            save(name);
            setenv(name, value.c_str(), 1);
        }
        for (const char* name : removed) {
            save(name);
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        // When a name was given twice, the older entry holds the original state and so has to be
        // restored last.
        for (auto s = saved_.rbegin(); s != saved_.rend(); ++s) {
            if (s->present)
                setenv(s->name, s->value.c_str(), 1);
            else
                unsetenv(s->name);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    struct Saved {
        // Only the pointer is kept, so the name must outlive the object; string literals do.
        const char* name;
        std::string value;
        // Tells a variable set to an empty text from one that was not set.
        bool present;
    };
    void save(const char* name) {
        const char* v = std::getenv(name);
        saved_.push_back({name, v ? std::string(v) : std::string(), v != nullptr});
    }
    std::vector<Saved> saved_;
};
