#pragma once
// Small ports onto the operating system: installation values, per-user
// settings, process start, time of day, sounds and the busy window.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orva {

// The installation's values, read only. Keys look like registry keys
// ("SOFTWARE\\KLIR\\ORVA 4.0"), names like value names ("Tools Path").
class Registry {
  public:
    virtual ~Registry() = default;
    virtual std::optional<std::string> value(const std::string& key,
                                             const std::string& name) const = 0;
    // The folder relative file names of the installation count from ("" for none).
    virtual std::string folder() const { return ""; }
    // The file the values come from ("" when none was found), for messages.
    virtual std::string source() const { return ""; }
};

// Per-user store of strings under application / section / key.
class UserSettings {
  public:
    virtual ~UserSettings() = default;
    virtual std::string get(const std::string& application, const std::string& section,
                            const std::string& key, const std::string& defaultValue) const = 0;
    virtual void set(const std::string& application, const std::string& section,
                     const std::string& key, const std::string& value) = 0;
};

// Starts programs from argument vectors; never through a shell.
class Launcher {
  public:
    virtual ~Launcher() = default;
    // Starts argv[0] with the arguments; returns the process id, or -1 when
    // the program could not be started.
    virtual long start(const std::vector<std::string>& argv) = 0;
    // Starts and waits; returns the exit status, or -1 when it could not start.
    virtual int startAndWait(const std::vector<std::string>& argv) = 0;
    // Opens a document with the desktop's default program.
    virtual bool open(const std::string& path) = 0;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::chrono::system_clock::time_point now() const = 0;
    // Seconds since local midnight, with fractions.
    virtual double secondsSinceMidnight() const = 0;
    // The local time as the short time format shows it ("14:05").
    virtual std::string shortTime() const = 0;
};

class Sound {
  public:
    virtual ~Sound() = default;
    // Plays a sound file without waiting for it to end.
    virtual void play(const std::string& path) = 0;
};

// Flag of Busy::BUSY (bit value 1): show the window at once instead of after
// a second.
inline constexpr std::int32_t kBusyImmediate = 1;

// The busy window as long operations and error reports see it.
class Busy {
  public:
    virtual ~Busy() = default;
    // BusyActive: an operation is in progress (started and neither ended,
    // aborted nor paused).
    virtual bool active() const = 0;
    // Reports a long operation: fraction 0 starts it, 0 < fraction < 1 is the
    // part done, fraction >= 1 ends it. False once the user asked to abort;
    // the caller then stops and still ends the operation (fraction 1).
    virtual bool BUSY(const std::string& text, double fraction, std::int32_t flags) = 0;
    // Pauses the operation (hides the window, not active) and resumes it; the
    // time in between does not count towards the estimate.
    virtual void Break() = 0;
    virtual void Restart() = 0;
    // Ends the busy display at once: other windows enabled, window hidden.
    virtual void abortbusy() = 0;
};

}  // namespace orva
