#pragma once
#include <cassert>
#include <cstdlib>

// Marks a singleton that its owner creates and deletes explicitly.
struct Tag_Singleton_Manual {};

template <class T, class Tag = Tag_Singleton_Manual>
class Singleton;

// A process-wide object created with sCreate and deleted by its owner. Both
// misuses are programming errors and stop the program even without asserts.
template <class T>
class Singleton<T, Tag_Singleton_Manual> {
 public:
  static T* sCreate() {
    if (instance_ != nullptr) {
      assert(false);
      std::abort();
    }
    instance_ = new T();
    return instance_;
  }
  static T& sInstance() {
    if (instance_ == nullptr) {
      assert(instance_);
      std::abort();
    }
    return *instance_;
  }
  // Null when no instance exists: for callers that must not assume one.
  static T* sInstancePtr() { return instance_; }
  static bool sExists() { return instance_ != nullptr; }
  // Deletes the instance, if any, and clears the pointer.
  static void sDestroy() {
    T* old = instance_;
    instance_ = nullptr;
    delete old;
  }

 protected:
  static inline T* instance_ = nullptr;
};
