// The registry in memory: a tree of keys per root, each with its values.
// Names compare without regard to case but keep the case they were made with.
#pragma once
#include <windef.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace wce::reg {

// The name a key or value is found by: upper-cased, as the registry compares.
std::u16string foldName(const std::u16string& name);

// Windows documents a registry tree as at most 512 levels deep; keys below
// that are refused, by the file's reader and by RegCreateKeyExW alike, so a
// file this platform writes always loads again.
constexpr size_t kMaxKeyDepth = 512;

struct Value {
    std::u16string name; // empty: the key's default value
    DWORD type = 0;
    std::vector<uint8_t> data;
};

struct Key : std::enable_shared_from_this<Key> {
    std::u16string name;
    // Weak, so that a handle to a key outlives neither more nor less of the
    // tree than that key.
    std::weak_ptr<Key> parent;
    // A deleted key stays alive while handles refer to it; they then fail.
    bool deleted = false;
    // Sorted by folded name, which is also the order RegEnumKeyExW reports.
    std::map<std::u16string, std::shared_ptr<Key>> subkeys;
    // In the order they were first set, as RegEnumValueW reports them.
    std::vector<Value> values;

    Key* findSubkey(const std::u16string& name) const;
    std::shared_ptr<Key> sharedSubkey(const std::u16string& name) const;
    Key* addSubkey(const std::u16string& name);
    Value* findValue(const std::u16string& name);
    // Replaces an existing value's type and data (keeping its name and place)
    // or appends a new one.
    void setValue(const std::u16string& name, DWORD type, std::vector<uint8_t> data);
    // "ROOT\A\B" as the file writes it.
    std::u16string path() const;
    // Levels below the root: 0 for a root, 1 for its subkeys.
    size_t depth() const;
};

// The four roots, in the order the file lists them.
struct Tree {
    Tree();
    std::shared_ptr<Key> roots[4];
};

const char16_t* rootName(size_t index);
// The index of "HKEY_CURRENT_USER" and its siblings (any case); -1 if none.
int rootIndex(const std::u16string& name);

// Marks a key and everything below it deleted.
void markDeleted(Key& key);

// Makes `into` hold exactly what `from` holds. Keys of `into` that `from`
// also has stay the same objects (open handles keep working), with from's
// values; keys that `from` lacks are marked deleted; from's other keys move
// over. `from` is left in pieces.
void takeContents(Tree& into, Tree& from);

} // namespace wce::reg
