/*
 * Holds the registry's keys in memory and merges a freshly read tree into the one in use. Each key
 * owns its subkeys through shared pointers in a map sorted by folded name and points back to its
 * parent weakly, so path() and depth() climb upwards by locking parents. Lookups fold the name
 * they are given, while the key keeps its own spelling. Nothing here takes a lock; the tree's
 * users have to serialise access.
 */
#include "registry_tree.h"

#include <unicode/uchar.h>

namespace wce::reg {

namespace {
// In the order of Tree::roots, and already upper-case, because rootIndex compares them directly
// with a folded name.
const char16_t* const kRootNames[] = {u"HKEY_CLASSES_ROOT", u"HKEY_CURRENT_USER", u"HKEY_LOCAL_MACHINE",
                                      u"HKEY_USERS"};
}

std::u16string foldName(const std::u16string& name) {
    std::u16string folded(name);
    // Works on single UTF-16 units and passes over surrogates, so characters stored as pairs keep
    // their case and the length never changes.
    for (char16_t& c : folded)
        if (c < 0xD800 || c > 0xDFFF) c = static_cast<char16_t>(u_toupper(c));
    return folded;
}

Key* Key::findSubkey(const std::u16string& name) const {
    auto found = subkeys.find(foldName(name));
    return found == subkeys.end() ? nullptr : found->second.get();
}

std::shared_ptr<Key> Key::sharedSubkey(const std::u16string& name) const {
    auto found = subkeys.find(foldName(name));
    return found == subkeys.end() ? nullptr : found->second;
}

// Takes the place of any subkey with the same folded name, so callers look for one first. The
// parent link needs this key to be owned by a shared_ptr; otherwise weak_from_this() is empty.
Key* Key::addSubkey(const std::u16string& name) {
    auto key = std::make_shared<Key>();
    key->name = name;
    key->parent = weak_from_this();
    Key* raw = key.get();
    subkeys[foldName(name)] = std::move(key);
    return raw;
}

// The pointer leads into the vector of values and is good only until that vector changes, for
// example when setValue appends.
Value* Key::findValue(const std::u16string& name) {
    std::u16string folded = foldName(name);
    for (Value& value : values)
        if (foldName(value.name) == folded) return &value;
    return nullptr;
}

void Key::setValue(const std::u16string& name, DWORD type, std::vector<uint8_t> data) {
    if (Value* existing = findValue(name)) {
        existing->type = type;
        existing->data = std::move(data);
        return;
    }
    values.push_back({name, type, std::move(data)});
}

std::u16string Key::path() const {
    // Collected from this key up to its root, then written in reverse. The climb stops at a parent
    // that no longer exists.
    std::vector<const Key*> chain{this};
    for (auto above = parent.lock(); above; above = above->parent.lock())
        chain.push_back(above.get());
    std::u16string out;
    for (auto step = chain.rbegin(); step != chain.rend(); ++step) {
        if (!out.empty()) out += u'\\';
        out += (*step)->name;
    }
    return out;
}

size_t Key::depth() const {
    size_t levels = 0;
    for (auto above = parent.lock(); above; above = above->parent.lock())
        ++levels;
    return levels;
}

Tree::Tree() {
    for (size_t i = 0; i < 4; ++i) {
        roots[i] = std::make_shared<Key>();
        roots[i]->name = kRootNames[i];
    }
}

const char16_t* rootName(size_t index) { return index < 4 ? kRootNames[index] : nullptr; }

int rootIndex(const std::u16string& name) {
    std::u16string folded = foldName(name);
    for (int i = 0; i < 4; ++i)
        if (folded == kRootNames[i]) return i;
    return -1;
}

// Walks with its own list instead of recursion, so depth costs no stack. The keys stay linked;
// only their flag changes.
void markDeleted(Key& key) {
    std::vector<Key*> pending{&key};
    while (!pending.empty()) {
        Key* next = pending.back();
        pending.pop_back();
        next->deleted = true;
        for (auto& [name, subkey] : next->subkeys)
            pending.push_back(subkey.get());
    }
}

// Walks both trees in step, as pairs of keys with the same folded path.
void takeContents(Tree& into, Tree& from) {
    std::vector<std::pair<Key*, Key*>> pending;
    for (size_t i = 0; i < 4; ++i)
        pending.push_back({into.roots[i].get(), from.roots[i].get()});
    while (!pending.empty()) {
        auto [kept, source] = pending.back();
        pending.pop_back();
        kept->name = source->name;
        kept->values = std::move(source->values);
        for (auto entry = kept->subkeys.begin(); entry != kept->subkeys.end();) {
            if (source->subkeys.count(entry->first)) {
                ++entry;
                continue;
            }
            // Must come before the erase, which may free the key; holders of a shared pointer to
            // it then find the flag set.
            markDeleted(*entry->second);
            entry = kept->subkeys.erase(entry);
        }
        for (auto& [folded, subkey] : source->subkeys) {
            auto existing = kept->subkeys.find(folded);
            if (existing != kept->subkeys.end()) {
                pending.push_back({existing->second.get(), subkey.get()});
            } else {
                // The whole branch moves over, and only its top key needs a new parent, since the
                // keys below still point to parents that moved along.
                subkey->parent = kept->weak_from_this();
                kept->subkeys.emplace(folded, std::move(subkey));
            }
        }
    }
}

} // namespace wce::reg
