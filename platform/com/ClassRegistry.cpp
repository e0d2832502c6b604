/*
 * Keeps a registry-like tree of keys and string values in one text file. Each operation takes the
 * process-wide mutex and loads the file into a map keyed by lower-cased full path; those that
 * change something edit the map and write it back whole. The tree is flat in memory: parent and
 * child are related only by path prefix, so adding a key also adds its parents, and deleting or
 * listing scans for prefixes. Paths pass through Normalize and Lower before lookup, so that
 * different spellings reach the same entry.
 */
#include "platform/com/ClassRegistry.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

#include "platform/FileSystem.h"
#include "platform/UserFolders.h"

namespace Platform {

namespace {

std::recursive_mutex g_mutex;

struct Key {
  std::string path;  // as first written
  std::vector<std::pair<std::string, std::string>> values;
};
using Hive = std::map<std::string, Key>;  // by lower-cased path

// Folds ASCII letters only and never changes the length, which SubKeyNames relies on when it cuts
// the original path at an offset measured in the lowered one.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool SameName(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

// Turns '/' into '\' and drops leading, repeated and trailing separators, so "/CLSID//Abc/"
// becomes "CLSID\Abc". A path made only of separators becomes empty, which the writing methods
// refuse.
std::string Normalize(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (c == '/') c = '\\';
    if (c == '\\' && (out.empty() || out.back() == '\\')) continue;
    out.push_back(c);
  }
  while (!out.empty() && out.back() == '\\') out.pop_back();
  return out;
}

// Line breaks, '%' and (in names) '=' and '[' are written as %XX.
std::string Escape(const std::string& s, bool name) {
  std::string out;
  for (unsigned char c : s) {
    // In names '@' is escaped too, since a bare "@" stands for the default value in the file.
    // Escaping '=' lets Load split at the first one, and escaping '[' keeps a value line from
    // looking like a key header. For example, "a=b" is written as "a%3Db".
    if (c == '\n' || c == '\r' || c == '%' || (name && (c == '=' || c == '[' || c == '@'))) {
      static const char hex[] = "0123456789ABCDEF";
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      auto v = [](char c) { return c <= '9' ? c - '0' : (c & ~0x20) - 'A' + 10; };
      out += static_cast<char>(v(s[i + 1]) * 16 + v(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Parses what Save writes. A file that cannot be read gives an empty hive, value lines before the
// first key header are ignored, and repeated headers for one key add to the same entry.
Hive Load() {
  Hive hive;
  std::string text;
  if (!ReadWholeFile(ClassRegistry::FilePath(), text)) return hive;
  Key* current = nullptr;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (line.empty()) continue;
    if (line.front() == '[' && line.back() == ']') {
      std::string path = Unescape(line.substr(1, line.size() - 2));
      Key& k = hive[Lower(path)];
      k.path = path;
      // The pointer stays valid while later keys are inserted, because std::map does not move its
      // elements.
      current = &k;
    } else if (current) {
      size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      std::string name = line.substr(0, eq);
      // The "@" test comes before unescaping, so that an escaped "%40" remains a value really
      // named "@".
      name = name == "@" ? std::string() : Unescape(name);
      current->values.emplace_back(name, Unescape(line.substr(eq + 1)));
    }
  }
  return hive;
}

bool Save(const Hive& hive) {
  std::string text;
  for (const auto& [lower, key] : hive) {
    text += "[" + Escape(key.path, false) + "]\n";
    for (const auto& [name, data] : key.values)
      text += (name.empty() ? std::string("@") : Escape(name, true)) + "=" + Escape(data, false) + "\n";
    text += "\n";
  }
  std::string path = ClassRegistry::FilePath();
  size_t slash = path.rfind('/');
  // The folder has to exist before the file can be written into it.
  if (slash != std::string::npos) MakeFolders(path.substr(0, slash));
  return WriteFileAtomic(path, text);
}

// Creates the key and its missing parents.
Key& Touch(Hive& hive, const std::string& path) {
  // For "A\B\C" this visits "A" and "A\B", and the key itself follows after the loop. An existing
  // entry keeps the spelling it was first given.
  for (size_t i = path.find('\\'); i != std::string::npos; i = path.find('\\', i + 1)) {
    std::string parent = path.substr(0, i);
    Key& p = hive[Lower(parent)];
    if (p.path.empty()) p.path = parent;
  }
  Key& k = hive[Lower(path)];
  if (k.path.empty()) k.path = path;
  return k;
}

}  // namespace

std::string ClassRegistry::FilePath() {
  return ProgramConfigFolder() + "/com-classes.reg";
}

// Replaces the data of a value whose name matches without regard to case, keeping the old spelling
// of the name; otherwise appends a new value. Missing keys on the path are created.
bool ClassRegistry::SetValue(const std::string& key, const std::string& name, const std::string& data) {
  std::string path = Normalize(key);
  if (path.empty()) return false;
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  Hive hive = Load();
  Key& k = Touch(hive, path);
  auto it = std::find_if(k.values.begin(), k.values.end(), [&](auto& v) { return SameName(v.first, name); });
  if (it != k.values.end())
    it->second = data;
  else
    k.values.emplace_back(name, data);
  return Save(hive);
}

bool ClassRegistry::CreateKey(const std::string& key) {
  std::string path = Normalize(key);
  if (path.empty()) return false;
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  Hive hive = Load();
  Touch(hive, path);
  return Save(hive);
}

// Leaves data untouched when the key or the value is missing.
bool ClassRegistry::GetValue(const std::string& key, const std::string& name, std::string& data) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  Hive hive = Load();
  auto it = hive.find(Lower(Normalize(key)));
  if (it == hive.end()) return false;
  for (const auto& [n, d] : it->second.values)
    if (SameName(n, name)) {
      data = d;
      return true;
    }
  return false;
}

bool ClassRegistry::KeyExists(const std::string& key) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  Hive hive = Load();
  return hive.count(Lower(Normalize(key))) != 0;
}

bool ClassRegistry::DeleteKeyTree(const std::string& key) {
  std::string lower = Lower(Normalize(key));
  if (lower.empty()) return false;
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  Hive hive = Load();
  bool changed = false;
  for (auto it = hive.begin(); it != hive.end();) {
    // The added separator keeps a sibling such as "clsid2" from being taken for a child of
    // "clsid". The scan covers the whole map, since a sibling like "a b" sorts between "a" and
    // "a\b".
    if (it->first == lower || it->first.compare(0, lower.size() + 1, lower + "\\") == 0) {
      it = hive.erase(it);
      changed = true;
    } else {
      ++it;
    }
  }
  // Nothing to delete counts as success and leaves the file unwritten.
  return !changed || Save(hive);
}

bool ClassRegistry::DeleteValue(const std::string& key, const std::string& name) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  Hive hive = Load();
  auto it = hive.find(Lower(Normalize(key)));
  if (it == hive.end()) return true;
  auto& values = it->second.values;
  auto before = values.size();
  values.erase(std::remove_if(values.begin(), values.end(), [&](auto& v) { return SameName(v.first, name); }),
               values.end());
  // The sizes differ only if a value was removed, so the file is rewritten only then.
  return before == values.size() || Save(hive);
}

// A direct sub-key starts with the prefix and has no further separator after it: under "A", "A\B"
// is listed and "A\B\C" is not. The name comes from the stored path, so it keeps its written case.
std::vector<std::string> ClassRegistry::SubKeyNames(const std::string& key) {
  std::string prefix = Lower(Normalize(key)) + "\\";
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  Hive hive = Load();
  std::vector<std::string> names;
  for (const auto& [lower, k] : hive)
    if (lower.compare(0, prefix.size(), prefix) == 0 && lower.find('\\', prefix.size()) == std::string::npos)
      names.push_back(k.path.substr(prefix.size()));
  return names;
}

std::vector<std::string> ClassRegistry::AllKeys() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  Hive hive = Load();
  std::vector<std::string> keys;
  for (const auto& [lower, k] : hive) keys.push_back(k.path);
  return keys;
}

}  // namespace Platform
