#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>

#include <QString>

namespace vadavuv {

class ServiceNotFoundError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Process-wide registry of long-lived objects, keyed by type and an optional tag.
// The first registration of a key wins; lazy entries are built once on first lookup.
// Used from the UI thread only.
class ServiceRegistry {
 public:
  static ServiceRegistry& instance();

  template <class T>
  std::shared_ptr<T> put(std::shared_ptr<T> object, const QString& tag = {}) {
    Key key{std::type_index(typeid(T)), tag};
    auto it = entries_.find(key);
    if (it != entries_.end()) return std::static_pointer_cast<T>(resolve(key, it->second));
    Entry entry;
    entry.object = std::static_pointer_cast<void>(std::move(object));
    auto inserted = entries_.emplace(key, std::move(entry)).first;
    return std::static_pointer_cast<T>(resolve(key, inserted->second));
  }

  template <class T>
  void lazyPut(std::function<std::shared_ptr<T>()> builder, const QString& tag = {}) {
    Key key{std::type_index(typeid(T)), tag};
    if (entries_.count(key)) return;
    Entry entry;
    entry.builder = [b = std::move(builder)]() { return std::static_pointer_cast<void>(b()); };
    entries_.emplace(key, std::move(entry));
  }

  template <class T>
  std::shared_ptr<T> find(const QString& tag = {}) {
    Key key{std::type_index(typeid(T)), tag};
    auto it = entries_.find(key);
    if (it == entries_.end()) throwNotFound(typeid(T).name(), tag);
    return std::static_pointer_cast<T>(resolve(key, it->second));
  }

  // Like find, but an empty pointer where the key is not registered.
  template <class T>
  std::shared_ptr<T> tryFind(const QString& tag = {}) {
    if (!isRegistered<T>(tag)) return nullptr;
    return find<T>(tag);
  }

  template <class T>
  bool isRegistered(const QString& tag = {}) const {
    return entries_.count(Key{std::type_index(typeid(T)), tag}) > 0;
  }

  // Removes the untagged entry of the type and registers the new object.
  template <class T>
  std::shared_ptr<T> replace(std::shared_ptr<T> object) {
    removeEntry(Key{std::type_index(typeid(T)), QString()});
    return put<T>(std::move(object));
  }

  // Removes the entry of the type and tag; false when there was none.
  template <class T>
  bool remove(const QString& tag = {}) {
    return removeEntry(Key{std::type_index(typeid(T)), tag});
  }

  // Drops every entry; for tests that need a fresh registry.
  void reset();

 private:
  struct Key {
    std::type_index type;
    QString tag;
    bool operator<(const Key& o) const {
      if (type != o.type) return type < o.type;
      return tag < o.tag;
    }
  };
  struct Entry {
    std::shared_ptr<void> object;
    std::function<std::shared_ptr<void>()> builder;
  };

  std::shared_ptr<void> resolve(const Key& key, Entry& entry);
  bool removeEntry(const Key& key);
  [[noreturn]] static void throwNotFound(const char* typeName, const QString& tag);

  std::map<Key, Entry> entries_;
};

}  // namespace vadavuv
