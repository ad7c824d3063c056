// pinwheel-stage-check STAGE-FILE...: reads each stage file as the game does,
// from the game folder (the current folder, with media/), and lists with line
// numbers what the game would pass over in silence or stop at.
// Exit 0: all clean; 1: something found; 2: no file named.
#include <iostream>

#include "stage_check/StageCheck.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: pinwheel-stage-check STAGE-FILE...\n";
        return 2;
    }
    bool clean = true;
    for (int i = 1; i < argc; ++i) {
        for (const stage_check::Finding& finding : stage_check::check_stage_file(argv[i])) {
            std::cout << argv[i] << ":" << finding.line << ": " << finding.text << "\n";
            clean = false;
        }
    }
    return clean ? 0 : 1;
}
