#pragma once
#include <cstdint>

class XObject;

// The handle of a game object: its pool's entry in the pool table, then its
// slot in that pool. Copied by value, also raw into message payloads.
struct XObjectID {
  std::int16_t mPoolIndex;
  std::uint16_t mSlot;

  // The slot that names the pool's owner (the world) instead of an object.
  static constexpr std::uint16_t kOwnerSlot = 32767;
  static constexpr std::uint16_t kInvalidSlot = 65535;

  // Null when the pool or the slot is gone; with onlyValid a removed object
  // is null too.
  XObject* getObj(bool onlyValid) const;
  // The object whatever its valid flag; null for the owner slot.
  XObject* getObj2() const;
  // The object (or, for the owner slot, the pool's owner) when its class is T
  // or derives from T; out receives the same value. Defined in XObjectPool.h.
  template <class T>
  T* getTypedObj(T*& out, bool onlyValid) const;
  template <class T>
  T* getTypedObj2() const;
  // Marks the object removed; it keeps its slot until the pool is cleared.
  void removeObj() const;
};
static_assert(sizeof(XObjectID) == 4, "ids travel as 4 raw bytes");

const XObjectID INVALID_OBJID = {-1, XObjectID::kInvalidSlot};

// Ids compare by slot alone.
inline bool isObjectIDEqual(const XObjectID& a, const XObjectID& b) { return a.mSlot == b.mSlot; }
inline bool isObjectIDNotEqual(const XObjectID& a, const XObjectID& b) { return a.mSlot != b.mSlot; }
inline bool isObjectIDValid(const XObjectID& id) { return id.mSlot != XObjectID::kInvalidSlot && id.mPoolIndex != -1; }
