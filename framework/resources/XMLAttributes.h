// The attributes of a start tag: name and value pairs kept in one block,
// sorted by name (compared byte by byte, as strings compare), each name once.
//
// It reads as an ordered map of strings: find, count, operator[], erase,
// insert, iteration in name order.  Emptied, it keeps its entries' strings
// for the next tag, so that reading tag after tag into one item allocates
// only when a tag has more, or longer, attributes than those before it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zuvi {

class XMLParser;

class XMLAttributes {
 public:
  using key_type = std::string;
  using mapped_type = std::string;
  // An entry's name must not be changed through an iterator: that would
  // break the order.
  using value_type = std::pair<std::string, std::string>;
  using iterator = value_type*;
  using const_iterator = const value_type*;
  using size_type = size_t;

  XMLAttributes() = default;
  XMLAttributes(std::initializer_list<value_type> entries) {
    for (const value_type& entry : entries) (*this)[entry.first] = entry.second;
  }
  // Copies take the live entries only.
  XMLAttributes(const XMLAttributes& other) : mEntries(other.begin(), other.end()), mSize(other.mSize) {}
  XMLAttributes& operator=(const XMLAttributes& other) {
    if (this != &other) {
      mEntries.assign(other.begin(), other.end());
      mSize = other.mSize;
    }
    return *this;
  }
  XMLAttributes(XMLAttributes&& other) noexcept : mEntries(std::move(other.mEntries)), mSize(other.mSize) {
    other.mEntries.clear();
    other.mSize = 0;
  }
  XMLAttributes& operator=(XMLAttributes&& other) noexcept {
    if (this != &other) {
      mEntries = std::move(other.mEntries);
      mSize = other.mSize;
      other.mEntries.clear();
      other.mSize = 0;
    }
    return *this;
  }
  void swap(XMLAttributes& other) noexcept {
    mEntries.swap(other.mEntries);
    std::swap(mSize, other.mSize);
  }

  iterator begin() { return mEntries.data(); }
  iterator end() { return mEntries.data() + mSize; }
  const_iterator begin() const { return mEntries.data(); }
  const_iterator end() const { return mEntries.data() + mSize; }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }

  size_t size() const { return mSize; }
  bool empty() const { return mSize == 0; }
  // Empties it, keeping the entries' room.
  void clear() { mSize = 0; }

  // The first entry whose name is not before name.
  iterator lower_bound(std::string_view name) { return begin() + LowerBound(name); }
  const_iterator lower_bound(std::string_view name) const { return begin() + LowerBound(name); }

  iterator find(std::string_view name) {
    size_t at = LowerBound(name);
    return at < mSize && mEntries[at].first == name ? begin() + at : end();
  }
  const_iterator find(std::string_view name) const { return const_cast<XMLAttributes*>(this)->find(name); }
  size_t count(std::string_view name) const { return find(name) != end() ? 1 : 0; }
  bool contains(std::string_view name) const { return find(name) != end(); }

  const std::string& at(std::string_view name) const {
    const_iterator it = find(name);
    if (it == end()) throw std::out_of_range("XMLAttributes::at");
    return it->second;
  }

  // The value of name, added empty where there is none.
  std::string& operator[](std::string_view name) { return try_emplace(name).first->second; }

  // Adds name with an empty value where there is none; true when added.
  std::pair<iterator, bool> try_emplace(std::string_view name) {
    size_t at = LowerBound(name);
    if (at < mSize && mEntries[at].first == name) return {begin() + at, false};
    value_type& entry = Grow();
    entry.first.assign(name);
    entry.second.clear();
    std::rotate(mEntries.begin() + static_cast<std::ptrdiff_t>(at), mEntries.begin() + static_cast<std::ptrdiff_t>(mSize - 1),
                mEntries.begin() + static_cast<std::ptrdiff_t>(mSize));
    return {begin() + at, true};
  }
  // Adds the entry where its name is not there; true when added.
  std::pair<iterator, bool> insert(const value_type& entry) {
    auto placed = try_emplace(entry.first);
    if (placed.second) placed.first->second = entry.second;
    return placed;
  }
  // Sets name to value, adding it where it is not there.
  std::pair<iterator, bool> insert_or_assign(std::string_view name, std::string_view value) {
    auto placed = try_emplace(name);
    placed.first->second.assign(value);
    return placed;
  }

  // Takes name out; the number of entries taken (0 or 1).
  size_t erase(std::string_view name) {
    iterator it = find(name);
    if (it == end()) return 0;
    erase(it);
    return 1;
  }
  // Takes the entry out; returns the one behind it.
  iterator erase(const_iterator position) {
    size_t at = static_cast<size_t>(position - begin());
    // The taken entry goes behind the live ones, its strings kept for later.
    std::rotate(mEntries.begin() + static_cast<std::ptrdiff_t>(at), mEntries.begin() + static_cast<std::ptrdiff_t>(at + 1),
                mEntries.begin() + static_cast<std::ptrdiff_t>(mSize));
    --mSize;
    return begin() + at;
  }

  friend bool operator==(const XMLAttributes& a, const XMLAttributes& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }
  friend bool operator==(const XMLAttributes& a, const std::map<std::string, std::string>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const value_type& x, const auto& y) { return x.first == y.first && x.second == y.second; });
  }

  std::map<std::string, std::string> ToMap() const { return {begin(), end()}; }

 private:
  friend class XMLParser;

  size_t LowerBound(std::string_view name) const {
    size_t low = 0, high = mSize;
    while (low < high) {
      size_t middle = (low + high) / 2;
      if (std::string_view(mEntries[middle].first) < name)
        low = middle + 1;
      else
        high = middle;
    }
    return low;
  }

  // One more live entry at the end, its strings those of an earlier entry
  // where one is kept (so with whatever they held).
  value_type& Grow() {
    if (mSize == mEntries.size()) mEntries.emplace_back();
    return mEntries[mSize++];
  }
  // The live entries become count, the entries behind them kept.
  void Resize(size_t count) {
    if (count > mEntries.size()) mEntries.resize(count);
    mSize = count;
  }

  // The live entries first, then those kept for their room.
  std::vector<value_type> mEntries;
  size_t mSize = 0;
};

}  // namespace Zuvi
