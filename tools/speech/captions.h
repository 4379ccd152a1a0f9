// Every caption a switch user's scanning can put in turn, from the games' own
// tables: the capitals and their countries and states, every sum and every answer
// the pairs games can draw, the numbers, the start and return buttons and the
// Chooser's games. The speech tool makes a cue file of each of their pieces.
#pragma once

#include <string>
#include <vector>

namespace speech {

std::vector<std::string> ScannedCaptions();

}  // namespace speech
