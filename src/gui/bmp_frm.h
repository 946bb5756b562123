#pragma once
// Bmp_frm: the picture window. It captures a window into a picture of its
// own (the client area pixel for pixel, with a stamp line under it when
// asked) and puts the picture out: into an image file, on the clipboard or
// on a printer. It is never shown.
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "windows/picture_view.h"

class QPrinter;

namespace orva::gui {

class Bmp_frm : public QObject, public PictureView {
    Q_OBJECT
  public:
    // `mainWindow` is what captureMainWindow captures.
    explicit Bmp_frm(QWidget* mainWindow, QObject* parent = nullptr);

    // Captures `object` into the picture; with `stamp`, a line with the
    // caption of its window and the date and time is added under it.
    bool CapturePicture(QWidget* object, bool stamp);
    const QImage& picture() const { return picture_; }

    // Prints the picture on `printer`, as large as the page allows with its
    // proportions kept, centred; false when nothing was printed.
    bool PrintBitmap(QPrinter& printer);
    // The same after the printer dialog; false when it was cancelled.
    bool PrintBitmapDlg(QWidget* parent);

    // PictureView
    bool captureMainWindow(bool stamp) override;
    bool canWrite(const std::string& extension) const override;
    bool savePicture(const std::string& path, const std::string& extension) override;
    void copyToClipboard() override;
    int runAndWait(const std::vector<std::string>& argv) override;

  private:
    QPointer<QWidget> main_;
    QImage picture_;
};

// The stamp line's text: the caption, two blanks, then the date and time.
QString StampText(const QString& caption, const QDateTime& when);

}  // namespace orva::gui
