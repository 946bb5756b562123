#pragma once
// Real process start, clock and sound for Linux. Started programs get only
// stdin, stdout and stderr of the main module's descriptors.
#include "platform/child_processes.h"
#include "platform/system.h"

namespace orva {

class PosixLauncher : public Launcher {
  public:
    long start(const std::vector<std::string>& argv) override;
    int startAndWait(const std::vector<std::string>& argv) override;
    // True when the desktop's opener found a program for the file: it did
    // not fail within `openVerdictTime`.
    bool open(const std::string& path) override;

    std::chrono::milliseconds openVerdictTime{1000};

  private:
    // Collects the programs started without waiting as they end; they are
    // never ended by the main module.
    ChildReaper reaper_{std::chrono::seconds(1)};
};

class SystemClock : public Clock {
  public:
    std::chrono::system_clock::time_point now() const override;
    double secondsSinceMidnight() const override;
    std::string shortTime() const override;
};

// Plays sound files through the first player found on the PATH.
class PlayerSound : public Sound {
  public:
    explicit PlayerSound(Launcher& launcher) : launcher_(launcher) {}
    void play(const std::string& path) override;

  private:
    Launcher& launcher_;
};

// The full path of a program on the PATH, or "".
std::string FindOnPath(const std::string& program);

// A regular file that this user may run.
bool IsExecutableFile(const std::string& path);

// The folder of the running program's file, with a trailing '/'; "" when the
// system does not tell.
std::string OwnProgramFolder();

}  // namespace orva
