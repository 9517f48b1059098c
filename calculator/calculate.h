#pragma once

namespace calculator {

// Weight of one piece, total weight and cost, from what the window shows now.
void calculate();

}  // namespace calculator
