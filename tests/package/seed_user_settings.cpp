// Writes the program settings file of a user who has been welcomed already,
// so that a test can start the installed program past its first-run question.
#include <cstdio>

#include "app/settings.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER USER_NAME\n", argv[0]);
        return 2;
    }
    orva::SettingsStore settings;
    settings.OrvaPath = argv[1];
    settings.UserName = argv[2];
    if (orva::SaveProgramSettings(settings)) return 0;
    std::fprintf(stderr, "%s: could not write the settings in %s\n", argv[0], argv[1]);
    return 1;
}
