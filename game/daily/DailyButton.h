// The title's small button to today's daily puzzle, and the panel a daily game shows once it is
// over: the day, the result in words, the result code to share, and a button that closes it.
#pragma once

namespace fz {
class Button;
class Node;
}

namespace DailyButton {

/// The title's button; nullptr (logged) when its picture is missing.
fz::Button* create();

/// The result panel for the live daily game once it is over (nullptr before, or without one).
fz::Node* createResultPanel();

/// Shows the result panel over the running scene once the live daily game is over, once.
void showResultWhenOver();

}  // namespace DailyButton
