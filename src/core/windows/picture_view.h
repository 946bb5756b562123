#pragma once
// The picture window as the core sees it: it captures the main window into
// a picture of its own and puts that picture out. The GUI implements it with
// the window system's images, clipboard and processes; tests with a double.
#include <string>
#include <vector>

namespace orva {

class PictureView {
  public:
    virtual ~PictureView() = default;
    // Copies the main window's client area into the picture, pixel for
    // pixel; with `stamp`, a line with the window's caption and the date and
    // time is added under it. False when nothing could be captured.
    virtual bool captureMainWindow(bool stamp) = 0;
    // True when the picture can be written in the format of `extension`
    // ("bmp", "png" ...) without a converter.
    virtual bool canWrite(const std::string& extension) const = 0;
    // Writes the picture to `path` in that format, replacing the file only
    // once it is complete. False when it could not be written.
    virtual bool savePicture(const std::string& path, const std::string& extension) = 0;
    // Clears the clipboard and puts the picture on it.
    virtual void copyToClipboard() = 0;
    // Runs a program and waits until it has ended while the windows keep
    // painting; its exit status, or -1 when it could not be started.
    virtual int runAndWait(const std::vector<std::string>& argv) = 0;
};

}  // namespace orva
