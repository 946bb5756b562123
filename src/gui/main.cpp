// The program's entry.
#include "program.h"

int main(int argc, char** argv) {
    return orva::gui::RunOrva(argc, argv);
}
