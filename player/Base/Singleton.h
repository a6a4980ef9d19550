#pragma once
#include <cstdio>
#include <cstdlib>
#include <new>

// Created on the heap on first use; the owner destroys it by deleting
// `instance_` and setting it back to null.
struct Tag_Singleton_Manual {};
// A function-local static, destroyed when the library is unloaded.
struct Tag_Singleton_Auto {};

template <class T, class Tag>
class Singleton;

template <class T>
class Singleton<T, Tag_Singleton_Manual> {
 public:
  static T* instance_;

  static T& instance() {
    if (!instance_) {
      instance_ = new (std::nothrow) T;
      if (!instance_) {
        // Out of memory for a process-wide object: nothing sensible can go on.
        std::fprintf(stderr, "Base/singleton: assertion \"instance_\" failed\n");
        std::abort();
      }
    }
    return *instance_;
  }
};

template <class T>
T* Singleton<T, Tag_Singleton_Manual>::instance_ = nullptr;

template <class T>
class Singleton<T, Tag_Singleton_Auto> {
 public:
  static T& instance() {
    static T object;
    return object;
  }
};
