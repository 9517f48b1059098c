#pragma once
#include "text/text.h"

namespace form {

// The leading number of a GBK text (full-width forms folded to ASCII), correctly
// rounded to the nearest double; 0 when the text has none. Never fails.
double text_to_number(std::string_view text);

// At most 13 significant digits (half away from zero, after a first rounding to
// 17 digits of the exact value); "1.#INF", "-1.#IND", "1.#QNAN" for the specials.
// Never empty.
Text number_to_text(double value);

}  // namespace form
