#pragma once
// The three value operations every record field goes through. Defined in
// records/value.h; declared here so the small wrapper types can use them.
#include <cstddef>

class QString;

namespace mofan {

template <class T> bool valueEqual(const T& a, const T& b);
template <class T> std::size_t hashValue(const T& v);
template <class T> void printValue(QString& out, const T& v);

} // namespace mofan
