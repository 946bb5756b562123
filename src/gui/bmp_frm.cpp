/*
 * Captures a widget into an RGB32 image, optionally with a caption-and-time strip added below, and
 * writes that image to a file, the clipboard or a printer. CapturePicture fills picture_, which
 * savePicture, copyToClipboard and PrintBitmap then read; savePicture and PrintBitmap return false
 * until a capture has succeeded. runAndWait runs an external program while the main window ignores
 * input.
 */
#include "bmp_frm.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QEventLoop>
#include <QFontMetrics>
#include <QImageWriter>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QSaveFile>

namespace orva::gui {
namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

QString StampText(const QString& caption, const QDateTime& when) {
    return caption + "  " + when.toString("yyyy-MM-dd hh:mm:ss");
}

Bmp_frm::Bmp_frm(QWidget* mainWindow, QObject* parent) : QObject(parent), main_(mainWindow) {
    setObjectName("Bmp_frm");
}

bool Bmp_frm::CapturePicture(QWidget* object, bool stamp) {
    if (!object) return false;
    // The client area as the screen shows it, one image pixel a device pixel.
    QImage client = object->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // A ratio of 1 makes later painting and printing treat each grabbed device pixel as one unit,
    // so a high-density grab is not drawn shrunk.
    client.setDevicePixelRatio(1.0);
    if (client.isNull()) return false;
    if (!stamp) {
        picture_ = client;
        return true;
    }
    QFontMetrics metrics(object->font());
    // The strip is one text line of the widget's font: a 400x300 client with a 16-pixel line gives
    // a 400x316 picture.
    const int line = metrics.height();
    QImage picture(client.width(), client.height() + line, QImage::Format_RGB32);
    // The fill gives the strip the window's background; the client image then covers everything
    // above it.
    picture.fill(object->palette().color(QPalette::Window));
    QPainter painter(&picture);
    painter.drawImage(0, 0, client);
    painter.setFont(object->font());
    painter.setPen(object->palette().color(QPalette::WindowText));
    painter.drawText(QRect(2, client.height(), client.width() - 4, line),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     StampText(object->window()->windowTitle(), QDateTime::currentDateTime()));
    painter.end();
    picture_ = picture;
    return true;
}

bool Bmp_frm::captureMainWindow(bool stamp) {
    return CapturePicture(main_, stamp);
}

bool Bmp_frm::canWrite(const std::string& extension) const {
    // An exact byte match against the names QImageWriter lists, so the extension must be spelled
    // as listed there.
    return QImageWriter::supportedImageFormats().contains(QByteArray::fromStdString(extension));
}

bool Bmp_frm::savePicture(const std::string& path, const std::string& extension) {
    if (picture_.isNull() || !canWrite(extension)) return false;
    // Written under a temporary name and renamed when complete.
    QSaveFile file(Q(path));
    if (!file.open(QIODevice::WriteOnly)) return false;
    QImageWriter writer(&file, QByteArray::fromStdString(extension));
    if (!writer.write(picture_)) {
        // Discards the temporary file, so any file already at `path` stays as it was.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void Bmp_frm::copyToClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(picture_);
}

int Bmp_frm::runAndWait(const std::vector<std::string>& argv) {
    if (argv.empty()) return -1;
    QProcess process;
    process.setProgram(Q(argv[0]));
    QStringList arguments;
    for (std::size_t i = 1; i < argv.size(); ++i) arguments << Q(argv[i]);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop loop;
    bool failedToStart = false;
    // The nested loop ends only on finish or on failure to start; other errors, such as a crash,
    // are followed by finished.
    connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            failedToStart = true;
            loop.quit();
        }
    });
    // The windows keep painting while the program runs; the main window takes
    // no input meanwhile, so that no other command starts in between.
    const bool wasEnabled = main_ && main_->isEnabled();
    if (main_) main_->setEnabled(false);
    process.start();
    // When the process failed or ended during start, no signal would end the loop, so it is
    // skipped.
    if (!failedToStart && process.state() != QProcess::NotRunning) loop.exec();
    // Restores the earlier state instead of always enabling.
    if (main_) main_->setEnabled(wasEnabled);
    if (failedToStart) return -1;
    if (process.state() != QProcess::NotRunning) process.waitForFinished(-1);
    // A crashed program gives -1 whatever its exit code.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool Bmp_frm::PrintBitmap(QPrinter& printer) {
    if (picture_.isNull()) return false;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRect page = painter.viewport();
    // Fits the page with proportions kept: a 600x800 picture on a 4800x6000 page becomes
    // 4500x6000.
    QSize size = picture_.size().scaled(page.size(), Qt::KeepAspectRatio);
    // Centred across and aligned to the top: in that example the left edge moves right by
    // (4800-4500)/2 = 150.
    painter.setViewport(page.x() + (page.width() - size.width()) / 2, page.y(), size.width(),
                        size.height());
    // Maps picture pixels onto the fitted viewport, so drawing at 0,0 fills it.
    painter.setWindow(picture_.rect());
    painter.drawImage(0, 0, picture_);
    return painter.end();
}

bool Bmp_frm::PrintBitmapDlg(QWidget* parent) {
    QPrinter printer;
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    return PrintBitmap(printer);
}

}  // namespace orva::gui
