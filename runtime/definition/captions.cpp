/*
 * Works out from positions alone which label names which box. For each shown box it looks for the
 * closest shown control on the left, whatever its kind, and only then asks whether that is a
 * label. Testing the kind earlier would let a label reach past another box.
 */
#include "definition/captions.h"

#include <optional>
#include <string_view>

namespace form {
namespace {

bool shows_no_caption(Kind kind) {
  return kind == Kind::edit_box || kind == Kind::combo_box_drop_down ||
         kind == Kind::combo_box_drop_down_list;
}

bool same_parent(const ControlRecord& a, const ControlRecord& b) {
  // A null parent is the window itself and equals only another null; it must not reach the text
  // comparison.
  if (a.parent == nullptr || b.parent == nullptr) return a.parent == b.parent;
  return std::string_view(a.parent) == b.parent;
}

// The middle of one lies within the other's height.
bool on_one_line(const ControlRecord& a, const ControlRecord& b) {
  const auto within = [](const ControlRecord& of, const ControlRecord& in) {
    // Twice the middle, to stay in whole numbers. 标签1 gives 2 * 117 + 24 = 258, which lies within
    // 230 to 284 for 组合框3.
    const std::int64_t middle2 = 2 * static_cast<std::int64_t>(of.top) + of.height;
    return middle2 >= 2 * static_cast<std::int64_t>(in.top) &&
           middle2 < 2 * (static_cast<std::int64_t>(in.top) + in.height);
  };
  return within(a, b) || within(b, a);
}

}  // namespace

std::vector<CaptionPair> caption_pairs(const WindowDefinition& definition) {
  const std::span<const ControlRecord> records = definition.controls;
  std::vector<CaptionPair> pairs;
  for (std::size_t box = 0; box < records.size(); ++box) {
    const ControlRecord& b = records[box];
    if (!b.shown || !shows_no_caption(b.kind)) continue;
    // The shown control nearest to the box's left on its line.
    std::optional<std::size_t> nearest;
    std::int64_t nearest_right = 0;
    for (std::size_t other = 0; other < records.size(); ++other) {
      const ControlRecord& o = records[other];
      if (other == box || !o.shown || o.kind == Kind::timer || !same_parent(o, b)) continue;
      const std::int64_t right = static_cast<std::int64_t>(o.left) + o.width;
      // A control that ends exactly where the box begins still counts as left of it.
      if (right > b.left || !on_one_line(o, b)) continue;
      if (!nearest || right > nearest_right) {
        nearest = other;
        nearest_right = right;
      }
    }
    if (nearest && records[*nearest].kind == Kind::label) pairs.push_back({*nearest, box});
  }
  return pairs;
}

}  // namespace form
