// Opening a log by its path: a log file dropped on the window, and the
// file the window is started with.
#include "app/gui/main_window.h"

#include "app/log_file.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace fazorys {

namespace {

bool IsLogFile(const QUrl &url)
{
    return url.isLocalFile() && url.toLocalFile().endsWith(QLatin1String(".fzr"), Qt::CaseInsensitive);
}

} // namespace

void TForm1::OpenPath(const QString &path)
{
    Guarded([&] {
        // The whole file is read before anything changes: a file that cannot
        // be read leaves the log and the phasors as they were.
        std::string text = ReadLogFile(path);
        RecordStep(UndoHistory::kNoMerge, [&] { Replay(std::move(text), true); });
    });
}

void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
    const auto urls = event->mimeData()->urls();
    if (urls.size() == 1 && IsLogFile(urls.first()))
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent *event)
{
    const auto urls = event->mimeData()->urls();
    if (urls.size() != 1 || !IsLogFile(urls.first()))
        return;
    event->acceptProposedAction();
    const QString path = urls.first().toLocalFile();
    // Opened once the drop has finished, as the button would.
    QMetaObject::invokeMethod(
        this, [this, path] { OpenPath(path); }, Qt::QueuedConnection);
}

} // namespace fazorys
