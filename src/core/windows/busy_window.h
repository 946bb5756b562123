#pragma once
// The busy window's logic: when to show it, what it says, the remaining-time
// estimate, pauses, abort and the bell at the end. The window itself is a
// BusyDisplay; this class is the program's Busy port.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/system.h"
#include "windows/busy_display.h"

namespace orva {

// The program settings the busy window reads when it needs them.
struct BusySettings {
    bool animatedMessages = false;
    bool soundsOff = false;
    std::string toolsFolder;
};

class BusyWindow : public Busy {
  public:
    BusyWindow(BusyDisplay& display, const Clock& clock, Sound& sound);

    // Where the settings come from; defaults when empty.
    std::function<BusySettings()> settings;

    // Progress calls closer together than this return at once.
    static constexpr double kUpdateInterval = 0.3;
    // Seconds the bell loop waits between two rings.
    static constexpr double kBellInterval = 3.0;

    bool BUSY(const std::string& text, double fraction, std::int32_t flags) override;
    void Break() override;
    void Restart() override;
    void abortbusy() override;
    bool active() const override { return BusyActive(); }

    bool BusyActive() const { return active_; }
    bool abortRequested() const { return abort_; }
    void ShutDown() { abortbusy(); }
    // Enables or disables every window but this one.
    void Forms_Enabled(bool enabled);

    // Events of the window.
    void Abort_Cbt_Click() { abort_ = true; }
    // A close of the window; true when it is to be cancelled. The user's
    // close only ends the busy display; the program's close unloads it.
    bool Form_QueryUnload(bool byProgram);

  private:
    void Load();
    void Start(const std::string& text, bool immediate);
    void Progress(const std::string& text, double fraction, bool immediate);
    void End(double fraction);
    // Seconds since the start; a start before midnight is moved back a day.
    double Elapsed(double now);
    BusySettings CurrentSettings() const;

    BusyDisplay& display_;
    const Clock& clock_;
    Sound& sound_;

    bool loaded_ = false;
    std::optional<BusyPoint> position_;
    double start_ = 0;
    double lastUpdate_ = 0;
    double pauseStart_ = 0;
    bool paused_ = false;
    bool visibleBeforeBreak_ = false;
    bool abort_ = false;
    bool active_ = false;
    int showAfter_ = 1;
    int secondThreshold_ = 2;
};

// The remaining seconds of an operation that has done `fraction` in
// `elapsed` seconds; -1 ("for ever") beyond the 32-bit range.
std::int64_t BusyRemaining(double elapsed, double fraction);

}  // namespace orva
