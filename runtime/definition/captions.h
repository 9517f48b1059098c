#pragma once
#include <cstddef>
#include <vector>

#include "definition/window_definition.h"

namespace form {

// A label and the box it names, as places in the record order.
struct CaptionPair {
  std::size_t label;
  std::size_t box;
};

// Which label names which box, read from the layout: a box that shows no
// caption of its own (an edit box or a combo box) is named by the label just
// to its left on the same line, with nothing shown between them. Unit labels
// to the right of a box, and boxes after another box, get no pair.
std::vector<CaptionPair> caption_pairs(const WindowDefinition& definition);

}  // namespace form
