#include "dependency_injection/service_registry.h"

#include <cxxabi.h>

#include <cstdlib>

namespace vadavuv {

ServiceRegistry& ServiceRegistry::instance() {
  static ServiceRegistry registry;
  return registry;
}

void ServiceRegistry::reset() { entries_.clear(); }

std::shared_ptr<void> ServiceRegistry::resolve(const Key& key, Entry& entry) {
  if (!entry.object && entry.builder) {
    auto builder = std::move(entry.builder);
    entry.builder = nullptr;
    std::shared_ptr<void> built;
    try {
      built = builder();
    } catch (...) {
      // Keep the builder so a later lookup retries instead of handing out an empty object.
      auto it = entries_.find(key);
      if (it != entries_.end() && !it->second.object) it->second.builder = std::move(builder);
      throw;
    }
    // The builder may itself have registered other entries; look the entry up again.
    auto it = entries_.find(key);
    if (it == entries_.end()) return built;
    it->second.object = built;
  }
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  return it->second.object;
}

bool ServiceRegistry::removeEntry(const Key& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return false;
  // Dropped after the erase: what its destructor does may reach the registry.
  Entry entry = std::move(it->second);
  entries_.erase(it);
  return true;
}

void ServiceRegistry::throwNotFound(const char* typeName, const QString& tag) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeName, nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : typeName;
  std::free(demangled);
  std::string message = "Service not registered: " + name;
  if (!tag.isEmpty()) message += " (tag \"" + tag.toStdString() + "\")";
  throw ServiceNotFoundError(message);
}

}  // namespace vadavuv
