#pragma once

#include <algorithm>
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
            entry->registry = nullptr;
    }
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // The newest registrant alive; null when there is none.
    T* newest() const { return entries.empty() ? nullptr : entries.back()->item; }
    // Every registrant, oldest first, as a copy: a registrant may join or leave while the caller walks it.
    std::vector<T*> all() const {
        std::vector<T*> items;
        collect(items);
        return items;
    }
    // As all(), into storage kept by the caller, so a walk every frame allocates nothing.
    void collect(std::vector<T*>& items) const {
        items.clear();
        for (const Registration<T>* entry : entries)
            items.push_back(entry->item);
    }
    bool empty() const { return entries.empty(); }
    std::size_t size() const { return entries.size(); }

private:
    friend class Registration<T>;
    std::vector<Registration<T>*> entries;
};

// One registrant's place in a Registry, from its construction to its destruction.
template <class T> class Registration {
public:
    Registration(Registry<T>& registry, T& item) : registry(&registry), item(&item) {
        registry.entries.push_back(this);
    }
    ~Registration() {
        if (registry)
            std::erase(registry->entries, this);
    }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

private:
    friend class Registry<T>;
    Registry<T>* registry;
    T* item;
};

} // namespace engine
