// This file's literals are compiled as GBK: they are the controls' names.
#include "calculator/calculate.h"

#include "calculator/weight_and_cost.h"
#include "form/properties.h"
#include "text/conversions.h"

namespace calculator {

using form::number_to_text;
using form::read_item_value;
using form::read_text;
using form::text_to_number;
using form::write_text;

void calculate() {
  const double d = diameter_in_metres(text_to_number(read_text("组合框1")), read_item_value("组合框4"));
  const double length = length_in_metres(text_to_number(read_text("组合框2")), read_item_value("组合框5"));
  const double rho = density(read_text("组合框3"));
  const std::int32_t k6 = read_item_value("组合框6");
  write_text("编辑框1", number_to_text(piece_weight(d, length, rho, k6)));

  // Later steps read the results back as shown, so their rounding carries on.
  const form::Text piece = read_text("编辑框1");
  if (piece.empty()) return;
  const form::Text pieces = read_text("编辑框2");
  if (pieces.empty()) return;  // no piece count: the total and the cost stay as they are

  const std::int32_t k7 = read_item_value("组合框7");
  write_text("编辑框3", number_to_text(total_weight(text_to_number(piece), text_to_number(pieces), k6, k7)));
  write_text("编辑框5", number_to_text(cost(text_to_number(read_text("编辑框3")),
                                            text_to_number(read_text("编辑框4")), k7)));
}

}  // namespace calculator
