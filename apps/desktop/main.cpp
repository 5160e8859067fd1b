/*
 * Takes the launch time before any other work, parses the arguments and lets the app's Run decide
 * the exit code. Rejected arguments end with 2 and a message on stderr; text to print ends with 0.
 */
#include <iostream>
#include <string>
#include <vector>

#include "apps/desktop/DesktopApp.h"
#include "apps/desktop/Options.h"

int main(int argc, char** argv) {
    auto launchedAt = lotbreak::DesktopApp::Clock::now();
    std::vector<std::string> args(argv + 1, argv + argc);
    lotbreak::Options options;
    std::string error;
    if (!lotbreak::Options::Parse(args, options, error)) {
        std::cerr << "lotbreak: error: " << error << "\nRun with --help for more information.\n";
        return 2;
    }
    if (!options.printAndExit.empty()) {
        std::cout << options.printAndExit;
        return 0;
    }
    return lotbreak::DesktopApp(options, launchedAt).Run();
}
