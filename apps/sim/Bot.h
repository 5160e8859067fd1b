#pragma once

// `lotbreak-sim bot ...`: plays levels with the real game and prints one JSON line per level.
// argv[0] is "bot".
int RunBot(int argc, char** argv);
