#pragma once
#include <string>

#include "platform/system.h"

namespace orva {

// Event sounds 1..6 from the tools folder; silent when sounds are off.
void PlayProgramSound(Sound& sound, const std::string& toolsFolder, bool soundsOff, int number);

}  // namespace orva
