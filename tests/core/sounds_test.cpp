/*
 * Checks PlayProgramSound: numbers 1 to 6 each pick a fixed file in the tools folder, given with
 * or without its trailing slash, and a file on disk whose name differs only in case is played
 * under its own name.
 */
#include "platform/sounds.h"

#include <gtest/gtest.h>

#include "fakes.h"

namespace orva {
namespace {

TEST(ProgramSounds, PlaysTheNumberedFileFromTheToolsFolder) {
    const char* files[] = {"ding.wav",   "pop.wav",   "deng.wav",
                           "ringin.wav", "magic.wav", "magicfail.wav"};
    testing::TempFolder tmp;
    std::string tools = tmp.sub("tools");
    tmp.write("tools/Ding.WAV", "RIFF");  // copied from Windows with another case
    testing::RecordingSound sound;
    for (int n = 1; n <= 6; ++n)
        PlayProgramSound(sound, tools.substr(0, tools.size() - 1), false, n);
    ASSERT_EQ(sound.played.size(), 6u);
    EXPECT_EQ(sound.played[0], tools + "Ding.WAV");
    for (int n = 1; n < 6; ++n) EXPECT_EQ(sound.played[n], tools + files[n]);

    sound.played.clear();
    // Numbers outside 1 to 6, and any call with the third argument true, play nothing.
    PlayProgramSound(sound, tools, false, 0);
    PlayProgramSound(sound, tools, false, 7);
    for (int n = 1; n <= 6; ++n) PlayProgramSound(sound, tools, true, n);
    EXPECT_TRUE(sound.played.empty());
}

}  // namespace
}  // namespace orva
