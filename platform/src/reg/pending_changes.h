// Changes this process has made to the registry that its file does not hold
// yet. Each is kept as what its call did, by key path, so that when another
// process has written the file meanwhile, they can be made again on top of
// what the file holds now.
#pragma once
#include <windef.h>

#include <cstdint>
#include <string>
#include <vector>

#include "registry_tree.h"

namespace wce::reg {

struct Change {
    enum class Kind { CreateKey, SetValue, DeleteValue, DeleteKey };
    Kind kind = Kind::SetValue;
    // The root's name, then each key's name down to the key changed.
    std::vector<std::u16string> path;
    // SetValue and DeleteValue: the value's name, its type and data.
    std::u16string value;
    DWORD type = 0;
    std::vector<uint8_t> data;
};

std::vector<std::u16string> pathOf(const Key& key);

// Makes the change in `tree` as its call made it. A key that the tree no
// longer has was deleted by another process after the change: the change
// went with it. A key deletion leaves a key that has subkeys now.
void applyChange(Tree& tree, const Change& change);

// "HKEY_CURRENT_USER\SOFTWARE\Key", with "\Name" for a value; in UTF-8.
std::string describeChange(const Change& change);

} // namespace wce::reg
