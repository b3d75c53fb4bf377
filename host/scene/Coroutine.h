#pragma once
// The coroutine library under one name, `host::co`. The C++ library of the
// web's compiler (libc++ 13) has only its older form, in std::experimental;
// its compiler accepts that one for C++20 coroutines.
#if __has_include(<coroutine>)
#include <coroutine>
namespace host::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace host::co
#else
#include <experimental/coroutine>
// The compiler warns at every coroutine that this form goes away in its next
// version; it is the only one this library has.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
namespace host::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace host::co
#endif
