#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

template <class T> class Registration;

// The registrants of one kind, oldest first: the runtimes alive, the drawers of a run, the "current"
// platform. A registrant joins by holding a Registration, made in its constructor and gone with it, so
// the list never names something freed, whatever order the list and its registrants go in: a list that
// goes first lets its registrations end quietly.
template <class T> class Registry {
public:
    Registry() = default;
    ~Registry() {
        for (Registration<T>* entry : entries)
            if (entry)
                entry->registry = nullptr;
    }
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // The newest registrant alive; null when there is none.
    T* newest() const {
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
            if (*entry)
                return (*entry)->item;
        return nullptr;
    }
    // Calls `visit` with each registrant, oldest first, that was there when the walk began and is still
    // there when its turn comes: a registrant may leave while the walk goes on, itself or any other, and one
    // that joins meanwhile waits for the next walk. A walk may hold another inside it.
    template <class Visit> void forEach(Visit visit) {
        ++walking;
        struct Done {
            Registry& registry;
            ~Done() {
                if (--registry.walking == 0)
                    std::erase(registry.entries, nullptr);
            }
        } done{*this};
        // By index, against the length at the start: a leaving registrant only empties its slot meanwhile.
        const std::size_t count = entries.size();
        for (std::size_t i = 0; i < count; ++i)
            if (Registration<T>* entry = entries[i])
                visit(*entry->item);
    }
    bool empty() const { return size() == 0; }
    std::size_t size() const {
        return entries.size() - static_cast<std::size_t>(std::count(entries.begin(), entries.end(), nullptr));
    }

private:
    friend class Registration<T>;
    void leave(Registration<T>* entry) {
        const auto slot = std::find(entries.begin(), entries.end(), entry);
        if (walking > 0)
            *slot = nullptr;
        else
            entries.erase(slot);
    }

    // A registrant that leaves during a walk leaves an empty slot, cleared once the last walk ends.
    std::vector<Registration<T>*> entries;
    int walking = 0;
};

// One registrant's place in a Registry, from its construction to its destruction.
template <class T> class Registration {
public:
    Registration(Registry<T>& registry, T& item) : registry(&registry), item(&item) {
        registry.entries.push_back(this);
    }
    ~Registration() {
        if (registry)
            registry->leave(this);
    }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

private:
    friend class Registry<T>;
    Registry<T>* registry;
    T* item;
};

} // namespace engine
