#pragma once
// A Text is a GBK byte string. The empty and the absent text are the same
// thing, and ownership is plain value semantics: nothing to release by hand.
#include <string>
#include <string_view>

namespace form {

using Text = std::string;

// The conversion of a byte sequence to a Text: the bytes up to the first zero
// byte, or all of them when there is none.
Text bytes_to_text(const char* bytes, std::size_t count);

}  // namespace form
