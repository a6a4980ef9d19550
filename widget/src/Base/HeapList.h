#pragma once
#include <list>

// The base library's linked list: append at the end, take from the front.
template <class T>
using HeapList = std::list<T>;
