#pragma once
#include <type_traits>
#include <typeinfo>

#include "TypeInfo/BaseObject.h"

struct Tag_Concrete_Class {};
struct Tag_Abstract_Class {};

template <class T>
struct DefaultObjectCreater {
  static T* create() { return new T; }
};

// The base every registered class T derives from:
//   class Block : public TypeInfoSupport<Block, BaseObject, Tag_Concrete_Class> { ... };
// It gives T its record, its creator and its instance counting. The record is
// built at library load in every program that odr-uses it; a class that is only
// ever created by name makes sure of that with an explicit instantiation in its
// source file:
//   template class TypeInfoSupport<Block, BaseObject, Tag_Concrete_Class>;
// T hides InitializeHook with its own when it has something to bind; it runs
// after its base class's hook.
template <class T, class TBase, class TTag, class TCreator = DefaultObjectCreater<T>, int N = 0>
class TypeInfoSupport : public TBase {
  static_assert(std::is_same<TTag, Tag_Concrete_Class>::value || std::is_same<TTag, Tag_Abstract_Class>::value,
                "the tag is Tag_Concrete_Class or Tag_Abstract_Class");

 public:
  static TypeInfo mTypeInfo;

  TypeInfoSupport() { count(); }
  TypeInfoSupport(const TypeInfoSupport& other) : TBase(other) { count(); }
  TypeInfoSupport& operator=(const TypeInfoSupport& other) {
    TBase::operator=(other);
    return *this;
  }
  ~TypeInfoSupport() override { mTypeInfo.removeLiveInstance(); }

  static void InitializeHook() {}

  static BaseObject* Create() {
    if constexpr (std::is_same<TTag, Tag_Concrete_Class>::value) {
      return TCreator::create();
    } else {
      return nullptr;
    }
  }

 private:
  void count() {
    mTypeInfo.addLiveInstance();
    if constexpr (std::is_same<TTag, Tag_Concrete_Class>::value) this->mpTypeInfo = &mTypeInfo;
  }

  static constexpr TypeInfo::Creator creator() {
    if constexpr (std::is_same<TTag, Tag_Concrete_Class>::value) {
      return &TypeInfoSupport::Create;
    } else {
      return nullptr;
    }
  }
};

// The base of a class that takes TCode's code but is registered as a child
// of TRecord, an ancestor of TCode, so that its kind tests answer as
// TRecord's child and never as TCode's:
//   class Racer : public TypeInfoSupport<Racer, RegisterUnder<Runner, XCharacter>, Tag_Concrete_Class> { ... };
template <class TCode, class TRecord>
class RegisterUnder : public TCode {
  static_assert(std::is_base_of<TRecord, TCode>::value, "the record is an ancestor of the code");

 public:
  static constexpr const TypeInfo& mTypeInfo = TRecord::mTypeInfo;
};

// One record per class however many files instantiate the template: the
// compiler's guard for template statics builds it once.
template <class T, class TBase, class TTag, class TCreator, int N>
TypeInfo TypeInfoSupport<T, TBase, TTag, TCreator, N>::mTypeInfo(0, typeid(T).name(), &TBase::mTypeInfo,
                                                                 TypeInfoSupport::creator(), sizeof(T),
                                                                 &T::InitializeHook);
