#pragma once
// The one place where Texts (GBK bytes) meet Qt's Unicode strings.
#include <QString>

#include "text/text.h"

namespace form {

// Invalid byte sequences show as U+FFFD; the rest of the text is kept.
QString to_qstring(std::string_view text);

// Characters that GBK cannot hold become one '?' each: a surrogate pair is one
// character, and so is half of one standing alone. Ends at the first U+0000, as
// a Text is a zero-terminated string. Linear in the length, whatever the text.
Text to_text(const QString& string);

}  // namespace form
