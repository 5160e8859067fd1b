#include "apps/sim/Bot.h"

#include <iostream>

int RunBot(int, char**) {
    std::cerr << "bot: not built yet" << std::endl;
    return 2;
}
