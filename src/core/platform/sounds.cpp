/*
 * Maps event numbers 1..6 to wav files in the tools folder (3 gives deng.wav) and resolves the
 * name case-insensitively before playing; other numbers are ignored.
 */
#include "platform/sounds.h"

#include "text/paths.h"
#include "text/text.h"

namespace orva {

void PlayProgramSound(Sound& sound, const std::string& toolsFolder, bool soundsOff, int number) {
    static constexpr const char* kFiles[] = {"ding.wav",   "pop.wav",   "deng.wav",
                                             "ringin.wav", "magic.wav", "magicfail.wav"};
    if (soundsOff || number < 1 || number > 6) return;
    sound.play(ResolveNoCase(WithSlash(toolsFolder) + kFiles[number - 1]));
}

}  // namespace orva
