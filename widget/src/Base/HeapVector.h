#pragma once
#include <vector>

// The base library's growable array.
template <class T>
using HeapVector = std::vector<T>;
