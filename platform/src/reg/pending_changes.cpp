/*
 * Turns live keys into paths and replays recorded changes on a tree by those paths. pathOf lists
 * the names from the root down, a change carries that list, and applyChange walks it through
 * whichever tree it is given, so a replay does not depend on a key object from an earlier tree.
 * Creating a key builds what is missing on the way; the other kinds do nothing when part of the
 * path is gone.
 */
#include "pending_changes.h"

#include "wce/diagnostics.h"

namespace wce::reg {

namespace {

// The key at `path`, or null where a part of it is missing.
Key* findKey(Tree& tree, const std::vector<std::u16string>& path) {
    if (path.empty()) return nullptr;
    int root = rootIndex(path.front());
    if (root < 0) return nullptr;
    Key* key = tree.roots[root].get();
    for (size_t i = 1; key && i < path.size(); ++i)
        key = key->findSubkey(path[i]);
    return key;
}

} // namespace

std::vector<std::u16string> pathOf(const Key& key) {
    std::vector<std::u16string> path{key.name};
    for (auto above = key.parent.lock(); above; above = above->parent.lock())
        path.insert(path.begin(), above->name);
    return path;
}

void applyChange(Tree& tree, const Change& change) {
    using Kind = Change::Kind;
    if (change.kind == Kind::CreateKey) {
        int root = change.path.empty() ? -1 : rootIndex(change.path.front());
        if (root < 0) return;
        Key* key = tree.roots[root].get();
        // One change covers a whole created chain, since its path is that of the deepest key: with
        // A present, replaying A\B\C adds B, then C.
        for (size_t i = 1; i < change.path.size(); ++i) {
            Key* below = key->findSubkey(change.path[i]);
            key = below ? below : key->addSubkey(change.path[i]);
        }
        return;
    }
    Key* key = findKey(tree, change.path);
    if (!key) return;
    switch (change.kind) {
    case Kind::SetValue:
        key->setValue(change.value, change.type, change.data);
        break;
    case Kind::DeleteValue: {
        const std::u16string folded = foldName(change.value);
        std::erase_if(key->values, [&](const Value& value) { return foldName(value.name) == folded; });
        break;
    }
    case Kind::DeleteKey:
        // A root has no parent and so stays. The parent's map is keyed by folded name; the name as
        // written could miss.
        if (key->subkeys.empty() && key->parent.lock())
            key->parent.lock()->subkeys.erase(foldName(key->name));
        break;
    case Kind::CreateKey:
        break;
    }
}

std::string describeChange(const Change& change) {
    std::u16string text;
    for (const auto& part : change.path)
        text += (text.empty() ? u"" : u"\\") + part;
    if (change.kind == Change::Kind::SetValue || change.kind == Change::Kind::DeleteValue)
        text += u"\\" + (change.value.empty() ? std::u16string(u"(default)") : change.value);
    return narrow(reinterpret_cast<const WCHAR*>(text.data()), text.size());
}

} // namespace wce::reg
