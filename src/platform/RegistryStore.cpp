/*
 * Keeps a tree of keys under three fixed roots, parsed from REGEDIT4-style text and written back
 * in that form. Reads go through Load, which parses the whole file, and then search the tree with
 * FindKey. Each change runs through Change: inside lockedfile::Update it parses the current bytes
 * and applies an edit that reports an Outcome. It serializes the tree only when the edit changed
 * it.
 */
#include "platform/RegistryStore.h"

#include "platform/LockedFile.h"
#include "platform/NativeNames.h"

#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace {

using Root = RegistryStore::Root;
using NamedValue = RegistryStore::NamedValue;

// Listed in the enum's order: Parse names doc.roots in this order, and RootKey indexes that array
// by the enum's value, so Serialize writes the roots in this order too.
constexpr std::array<Root, 3> allRoots{Root::ClassesRoot, Root::CurrentUser, Root::LocalMachine};

struct Key {
    QString name;
    std::vector<NamedValue> values;
    std::vector<Key> children;
    // Lines of this key's section that are not string values; written back as they were.
    QList<QByteArray> foreignLines;
};

struct Document {
    QList<QByteArray> headerLines; // before the first section
    std::array<Key, 3> roots;
    QList<QByteArray> strayLines; // sections under roots we do not know, kept as they were
};

// Every key and value lookup compares with this, so File1 and FILE1 name one value.
bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QStringList SplitPath(const QString& subkey) {
    return subkey.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// A line break in a key name would end its section line.
bool IsValidKeyName(const QString& name) {
    return !name.contains(QLatin1Char('\n')) && !name.contains(QLatin1Char('\r'));
}

std::optional<Root> RootNamed(const QString& name) {
    for (Root root : allRoots)
        if (SameName(name, RegistryStore::RootName(root)))
            return root;
    return std::nullopt;
}

Key& RootKey(Document& doc, Root root) {
    return doc.roots[static_cast<size_t>(root)];
}

const Key& RootKey(const Document& doc, Root root) {
    return doc.roots[static_cast<size_t>(root)];
}

template <typename K> K* ChildNamed(K& key, const QString& name) {
    for (auto& child : key.children)
        if (SameName(child.name, name))
            return &child;
    return nullptr;
}

const Key* FindKey(const Document& doc, Root root, const QStringList& path) {
    const Key* key = &RootKey(doc, root);
    for (const QString& part : path) {
        key = ChildNamed(*key, part);
        if (!key)
            return nullptr;
    }
    return key;
}

Key* FindKey(Document& doc, Root root, const QStringList& path) {
    return const_cast<Key*>(FindKey(const_cast<const Document&>(doc), root, path));
}

// Null, with nothing created, when a name on the path cannot be a key's.
Key* FindOrCreateKey(Document& doc, Root root, const QStringList& path) {
    // Checked before the walk, because the walk creates each missing key as it reaches it.
    if (!std::all_of(path.begin(), path.end(), IsValidKeyName))
        return nullptr;
    Key* key = &RootKey(doc, root);
    for (const QString& part : path) {
        Key* child = ChildNamed(*key, part);
        if (!child) {
            // push_back may move the children already in this vector, so no Key pointer into it is
            // kept across this line; the new child is taken from back().
            key->children.push_back(Key{part, {}, {}, {}});
            child = &key->children.back();
        }
        key = child;
    }
    return key;
}

NamedValue* ValueNamed(Key& key, const QString& name) {
    for (NamedValue& value : key.values)
        if (SameName(value.name, name))
            return &value;
    return nullptr;
}

// A match keeps its stored name and place, so setting FILE1 over File1 leaves File1 in the file; a
// new name is appended. Parse and every change insert through here, so a key never holds two
// values of one name.
void SetValueIn(Key& key, const QString& name, const QString& data) {
    if (NamedValue* value = ValueNamed(key, name))
        value->data = data;
    else
        key.values.push_back(NamedValue{name, data});
}

// --- File format ---

QByteArray Quote(const QString& text) {
    // Example: the text a"b\c is written as "a\"b\\c". CR and LF are escaped so a value never
    // breaks its line; the text becomes bytes through EncodeFileName, as Parse reads lines through
    // DecodeFileName.
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    out += QLatin1Char('"');
    return EncodeFileName(out);
}

// Reads a quoted string starting at pos; pos is left after the closing quote.
std::optional<QString> Unquote(const QString& line, qsizetype& pos) {
    if (pos >= line.size() || line[pos] != QLatin1Char('"'))
        return std::nullopt;
    QString out;
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line[pos];
        if (c == QLatin1Char('"')) {
            ++pos;
            return out;
        }
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        if (++pos >= line.size())
            return std::nullopt;
        switch (line[pos].unicode()) {
        case '\\':
            out += QLatin1Char('\\');
            break;
        case '"':
            out += QLatin1Char('"');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        default:
            // Any escape other than \\, \", \n and \r, such as \t, fails the whole string.
            return std::nullopt;
        }
    }
    // The line ended before a closing quote.
    return std::nullopt;
}

// `@="text"` or `"Name"="text"`; anything else (other value types, broken lines) is not ours.
std::optional<NamedValue> ParseValueLine(const QString& line) {
    NamedValue value;
    qsizetype pos = 0;
    if (line.startsWith(QLatin1Char('@'))) {
        pos = 1;
    } else {
        std::optional<QString> name = Unquote(line, pos);
        if (!name)
            return std::nullopt;
        value.name = *name;
    }
    // The equals sign must follow the name directly, so "a" = "b" with spaces is not read as a
    // value and stays as a foreign line.
    if (pos >= line.size() || line[pos] != QLatin1Char('='))
        return std::nullopt;
    ++pos;
    std::optional<QString> data = Unquote(line, pos);
    // Text after the closing quote, such as a trailing comment, also rejects the line.
    if (!data || pos != line.size())
        return std::nullopt;
    value.data = *data;
    return value;
}

// Example: "a\r\nb\n" gives a and b. The empty piece after the final newline is dropped and each
// trailing CR is cut, so files with CRLF endings parse alike.
QList<QByteArray> SplitLines(const QByteArray& content) {
    QList<QByteArray> lines = content.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

Document Parse(const QByteArray& content) {
    Document doc;
    for (Root root : allRoots)
        RootKey(doc, root).name = RegistryStore::RootName(root);

    // Header lasts until the first section. InKey follows a section of a key the tree holds, and
    // Stray follows any other section. keep files each unread line under the current place.
    enum class Place { Header, InKey, Stray } place = Place::Header;
    Key* current = nullptr;
    bool signatureSeen = false;
    const auto keep = [&](const QByteArray& line) {
        if (place == Place::InKey)
            current->foreignLines.append(line);
        else if (place == Place::Stray)
            doc.strayLines.append(line);
        else
            doc.headerLines.append(line);
    };

    bool first = true;
    for (QByteArray line : SplitLines(content)) {
        // A UTF-8 byte order mark is removed only from the first line.
        if (first && line.startsWith("\xEF\xBB\xBF"))
            line.remove(0, 3);
        first = false;
        // A line holding a NUL is kept as bytes and never decoded.
        if (line.contains('\0')) {
            keep(line);
            continue;
        }
        // Values may hold paths whose names are not UTF-8: their bytes are kept.
        const QString text = DecodeFileName(line).trimmed();
        // Blank lines are skipped and so are not written back. Trimming lets indented lines parse,
        // while keep stores the untrimmed bytes.
        if (text.isEmpty())
            continue;
        // Only the first signature in the header is dropped; Serialize always writes one, so it is
        // not doubled.
        if (!signatureSeen && place == Place::Header && text == QLatin1String("REGEDIT4")) {
            signatureSeen = true;
            continue;
        }
        if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'))) {
            // Example: [HKEY_CURRENT_USER\Software\Vimo] gives root CurrentUser and path Software,
            // Vimo, while [HKEY_CURRENT_USER] alone is the root key. A second section for one key
            // merges into it, since FindOrCreateKey finds the existing key.
            const QStringList parts = text.mid(1, text.size() - 2).split(QLatin1Char('\\'));
            const std::optional<Root> root = RootNamed(parts.first());
            const QStringList path = parts.mid(1);
            // A section naming a key the store cannot hold (an empty or broken name) is kept
            // with its lines as they are; its values are never taken for another key's.
            Key* key =
                root && !path.contains(QString()) ? FindOrCreateKey(doc, *root, path) : nullptr;
            if (key) {
                current = key;
                place = Place::InKey;
                continue;
            }
            place = Place::Stray;
            doc.strayLines.append(line);
            continue;
        }
        if (place == Place::InKey) {
            // A name given twice in one key keeps the later data, through SetValueIn.
            if (std::optional<NamedValue> value = ParseValueLine(text)) {
                SetValueIn(*current, value->name, value->data);
                continue;
            }
        }
        keep(line);
    }
    return doc;
}

void WriteKey(QByteArray& out, const Key& key, const QString& path, bool isRoot) {
    // A root gets a section line only when it holds values or foreign lines. Any other key is
    // always written, so an empty key made by CreateKey survives a reload.
    if (!isRoot || !key.values.empty() || !key.foreignLines.isEmpty()) {
        out += '[' + path.toUtf8() + "]\n";
        // Values come before foreign lines, so a foreign line's place among the values is not
        // kept.
        for (const NamedValue& value : key.values) {
            out += value.name.isEmpty() ? QByteArray("@") : Quote(value.name);
            out += '=' + Quote(value.data) + '\n';
        }
        for (const QByteArray& line : key.foreignLines)
            out += line + '\n';
        out += '\n';
    }
    for (const Key& child : key.children)
        WriteKey(out, child, path + QLatin1Char('\\') + child.name, false);
}

QByteArray Serialize(const Document& doc) {
    // The output is the signature, header lines, a blank line, the three roots in enum order, then
    // stray lines. Stray sections therefore move to the end of the file on every write.
    QByteArray out = "REGEDIT4\n";
    for (const QByteArray& line : doc.headerLines)
        out += line + '\n';
    out += '\n';
    for (const Key& root : doc.roots)
        WriteKey(out, root, root.name, true);
    for (const QByteArray& line : doc.strayLines)
        out += line + '\n';
    return out;
}

// --- Reads and changes ---

Document Load(const QString& file) {
    const std::optional<QByteArray> content = lockedfile::ReadAll(file);
    // Without content from ReadAll the document is parsed from no bytes, so every read sees empty
    // roots.
    return Parse(content ? *content : QByteArray());
}

// Unchanged counts as success but writes nothing; Failed makes the change return false.
enum class Outcome { Failed, Unchanged, Changed };

bool Change(const QString& file, const std::function<Outcome(Document&)>& apply) {
    Outcome outcome = Outcome::Failed;
    const bool written =
        lockedfile::Update(file, [&](const QByteArray& current) -> std::optional<QByteArray> {
            Document doc = Parse(current);
            outcome = apply(doc);
            if (outcome != Outcome::Changed)
                return std::nullopt;
            return Serialize(doc);
        });
    // outcome starts as Failed, so the result stays false when Update never runs the edit. True
    // needs both Update's success and an edit that did not fail.
    return written && outcome != Outcome::Failed;
}

// Removes the key at path from its parent; with subkeys only when the whole tree is wanted.
Outcome RemoveKey(Document& doc, Root root, const QStringList& path, bool tree) {
    // An empty path names a root, which can never be removed.
    if (path.isEmpty())
        return Outcome::Failed;
    Key* parent = FindKey(doc, root, path.mid(0, path.size() - 1));
    if (!parent)
        return Outcome::Failed;
    auto& siblings = parent->children;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (!SameName(it->name, path.last()))
            continue;
        // Values alone do not block a plain delete; only subkeys do.
        if (!tree && !it->children.empty())
            return Outcome::Failed;
        siblings.erase(it);
        return Outcome::Changed;
    }
    return Outcome::Failed;
}

} // namespace

QString RegistryStore::DefaultPath() {
    const QString overridden = qEnvironmentVariable("VIMO_REGISTRY");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/vimo/registry.reg");
}

QString RegistryStore::RootName(Root root) {
    switch (root) {
    case Root::ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case Root::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case Root::LocalMachine:
        break;
    }
    return QStringLiteral("HKEY_LOCAL_MACHINE");
}

RegistryStore::RegistryStore(QString file) : file(std::move(file)) {}

bool RegistryStore::KeyExists(Root root, const QString& subkey) const {
    // An empty subkey names the root, which always exists, so the answer is then true.
    return FindKey(Load(file), root, SplitPath(subkey)) != nullptr;
}

std::optional<QString> RegistryStore::Value(Root root, const QString& subkey,
                                            const QString& name) const {
    for (const NamedValue& value : Values(root, subkey))
        if (SameName(value.name, name))
            return value.data;
    return std::nullopt;
}

QList<RegistryStore::NamedValue> RegistryStore::Values(Root root, const QString& subkey) const {
    const Document doc = Load(file);
    const Key* key = FindKey(doc, root, SplitPath(subkey));
    if (!key)
        return {};
    return QList<NamedValue>(key->values.begin(), key->values.end());
}

QStringList RegistryStore::ValueNames(Root root, const QString& subkey) const {
    QStringList names;
    for (const NamedValue& value : Values(root, subkey))
        names << value.name;
    return names;
}

QStringList RegistryStore::SubKeys(Root root, const QString& subkey) const {
    const Document doc = Load(file);
    const Key* key = FindKey(doc, root, SplitPath(subkey));
    QStringList names;
    if (key)
        for (const Key& child : key->children)
            names << child.name;
    return names;
}

bool RegistryStore::CreateKey(Root root, const QString& subkey) {
    const QStringList path = SplitPath(subkey);
    return Change(file, [&](Document& doc) {
        // An existing key returns Unchanged, giving true with no write.
        if (FindKey(doc, root, path))
            return Outcome::Unchanged;
        return FindOrCreateKey(doc, root, path) ? Outcome::Changed : Outcome::Failed;
    });
}

bool RegistryStore::SetValue(Root root, const QString& subkey, const QString& name,
                             const QString& text) {
    const QStringList path = SplitPath(subkey);
    const qsizetype nul = text.indexOf(QChar(0));
    // Example: the text ab, NUL, cd is stored as ab.
    const QString data = nul < 0 ? text : text.left(nul);
    return Change(file, [&](Document& doc) {
        Key* key = FindOrCreateKey(doc, root, path);
        if (!key)
            return Outcome::Failed;
        const NamedValue* old = ValueNamed(*key, name);
        // Same data as stored means no rewrite. The comparison is exact, so a change of letter
        // case alone is written.
        if (old && old->data == data)
            return Outcome::Unchanged;
        SetValueIn(*key, name, data);
        return Outcome::Changed;
    });
}

bool RegistryStore::UpdateValues(Root root, const QString& subkey, const ValuesChange& compute) {
    const QStringList path = SplitPath(subkey);
    return Change(file, [&](Document& doc) {
        const Key* existing = FindKey(doc, root, path);
        const QList<NamedValue> current =
            existing ? QList<NamedValue>(existing->values.begin(), existing->values.end())
                     : QList<NamedValue>();
        // compute runs under the lock on the values just read, and gets an empty list for a
        // missing key.
        const QList<NamedValue> wanted = compute(current);
        // Returning nothing leaves the file untouched and a missing key uncreated.
        if (wanted.isEmpty())
            return Outcome::Unchanged;
        Key* key = FindOrCreateKey(doc, root, path);
        if (!key)
            return Outcome::Failed;
        // A key that had to be created counts as a change.
        bool changed = !existing;
        for (const NamedValue& value : wanted) {
            const qsizetype nul = value.data.indexOf(QChar(0));
            const QString data = nul < 0 ? value.data : value.data.left(nul);
            const NamedValue* old = ValueNamed(*key, value.name);
            if (old && old->data == data)
                continue;
            SetValueIn(*key, value.name, data);
            changed = true;
        }
        return changed ? Outcome::Changed : Outcome::Unchanged;
    });
}

bool RegistryStore::DeleteValue(Root root, const QString& subkey, const QString& name) {
    const QStringList path = SplitPath(subkey);
    return Change(file, [&](Document& doc) {
        Key* key = FindKey(doc, root, path);
        if (!key)
            return Outcome::Failed;
        for (auto it = key->values.begin(); it != key->values.end(); ++it) {
            // Only one value can match, as every insertion goes through SetValueIn.
            if (SameName(it->name, name)) {
                key->values.erase(it);
                return Outcome::Changed;
            }
        }
        return Outcome::Failed;
    });
}

bool RegistryStore::DeleteKey(Root root, const QString& subkey) {
    const QStringList path = SplitPath(subkey);
    return Change(file, [&](Document& doc) { return RemoveKey(doc, root, path, false); });
}

bool RegistryStore::DeleteTree(Root root, const QString& subkey) {
    const QStringList path = SplitPath(subkey);
    return Change(file, [&](Document& doc) { return RemoveKey(doc, root, path, true); });
}
