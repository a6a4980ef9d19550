#pragma once
#include <map>

#include "TypeInfo/TypeInfo.h"

// Every registered class record, by id and by interned name. Lives as long as
// the library, so records may register from any static initialiser.
class TypeInfoManager {
 public:
  static TypeInfoManager& instance();

  // Gives an id to a record built with id 0 and maps it; a taken id or name
  // is mapped to the newer record. Stops the program for null.
  bool addClassObject(TypeInfo* typeInfo);
  // Unmaps a record's id and name where they still map to it.
  void removeClassObject(const TypeInfo* typeInfo);

  TypeInfo* getTypeInfo(int id) const;
  TypeInfo* getTypeInfo(const tTypeName& name) const;

  // In ascending id order, as linking walks them.
  const std::map<int, TypeInfo*>& getRecordsById() const { return mById; }

 private:
  TypeInfoManager() = default;

  int mRegistrationCounter = 0;
  std::map<int, TypeInfo*> mById;
  std::map<tTypeName, TypeInfo*> mByName;
};

// The text must be the stored name ("BlockObject", not "11BlockObject").
TypeInfo* name2TypeInfo(const char* name);
TypeInfo* name2TypeInfo(const tTypeName& name);

// Creation by class name: the object only when its record is the one asked
// for (a creator that makes another class is refused and its object deleted).
BaseObject* createObject(const char* name);
