#pragma once
#include "TypeInfo/TypeInfo.h"

// Links every record to its subclasses and numbers the class tree depth first
// from BaseObject, calling each class's initialise hook before its
// subclasses'. Run once, after every static record exists, through
// Singleton<TypeInfoInit, Tag_Singleton_Auto>::instance().
class TypeInfoInit {
 public:
  TypeInfoInit();

  // Numbers one subtree, children in ascending id order.
  void InitType(TypeInfo* typeInfo);
  // Empties every record's children; the numbers stay.
  static void Clear();

 private:
  int mCounter = 0;
};
