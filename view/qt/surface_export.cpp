/*
 * Puts pictures and animations on disk and reports the outcome as a string, where empty means
 * success. A still picture is drawn through a canvas chosen by format, encoded into a memory
 * buffer, and only then handed to the file saver. Bytes formed elsewhere go straight to the saver,
 * while an animation is passed on piece by piece as it is produced. The functions share no state,
 * and each failure they return goes through one helper that adds the path.
 */
#include "view/qt/surface_export.h"

#include "io/file_save.h"
#include "view/pdf_canvas.h"
#include "view/qt/image_canvas.h"
#include "view/svg_canvas.h"

#include <QBuffer>
#include <QDir>

#include <cerrno>
#include <exception>
#include <new>

namespace fazorys {

namespace {

// Both values go into one `arg` call, which substitutes them in a single pass: a path such as
// "a%2.png" keeps its "%2" instead of having the reason pasted into it.
QString Failure(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(path), reason);
}

// Like the other two writers, returns only the bare reason; ExportSurface adds the path.
QString WritePng(QBuffer &buffer, int width, int height, const std::function<void(Canvas &)> &draw)
{
    ImageCanvas canvas(width, height);
    // QImage is null when its pixels could not be allocated, so this must come before `draw` runs.
    if (canvas.image().isNull())
        return QStringLiteral("not enough memory for a %1x%2 image.").arg(width).arg(height);
    draw(canvas);
    if (!canvas.image().save(&buffer, "PNG"))
        return QStringLiteral("the PNG encoder failed.");
    return {};
}

QString WriteSvg(QBuffer &buffer, int width, int height, const std::function<void(Canvas &)> &draw)
{
    // The toolkit-free writer the page uses too: one SVG writer for both.
    SvgCanvas canvas(width, height);
    draw(canvas);
    const std::string document = canvas.Document();
    buffer.write(document.data(), static_cast<qint64>(document.size()));
    return {};
}

QString WritePdf(QBuffer &buffer, int width, int height, const std::function<void(Canvas &)> &draw)
{
    // The toolkit-free writer the page uses too: one PDF writer for both.
    PdfCanvas canvas(width, height);
    draw(canvas);
    const std::string document = canvas.Document();
    buffer.write(document.data(), static_cast<qint64>(document.size()));
    return {};
}

} // namespace

std::optional<ImageFormat> ImageFormatForPath(const QString &path)
{
    // Only the ending counts: "plot.svg.PNG" is a PNG.
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return ImageFormat::Png;
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        return ImageFormat::Svg;
    if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return ImageFormat::Pdf;
    return std::nullopt;
}

QString ExportSurface(const QString &path, ImageFormat format, int width, int height,
                      const std::function<void(Canvas &)> &draw)
{
    if (width < 1 || height < 1)
        return Failure(
            path, QStringLiteral("the image size must be at least 1x1 pixels (got %1x%2).").arg(width).arg(height));

    // The whole file is formed in memory first: the encoders' own writes
    // cannot fall short, and the file is written in one checked save.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString reason;
    switch (format) {
    case ImageFormat::Png:
        reason = WritePng(buffer, width, height, draw);
        break;
    case ImageFormat::Svg:
        reason = WriteSvg(buffer, width, height, draw);
        break;
    case ImageFormat::Pdf:
        reason = WritePdf(buffer, width, height, draw);
        break;
    }
    // Returning here, before SaveFile is called, leaves an existing file at `path` untouched.
    if (!reason.isEmpty())
        return Failure(path, reason);
    if (const auto failure = SaveFile(path, buffer.data()))
        return Failure(path, failure->reason);
    return {};
}

QString ExportBytes(const QString &path, std::string_view bytes)
{
    // The view refers to the caller's bytes without copying them, so they must stay alive until
    // SaveFile returns.
    if (const auto failure = SaveFile(path, QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()))))
        return Failure(path, failure->reason);
    return {};
}

QString ExportAnimationFile(const QString &path,
                            const std::function<void(const std::function<bool(const unsigned char *, std::size_t)> &)>
                                &write)
{
    try {
        const auto failure = SaveFileFrom(path, [&](const SaveWriter &save) {
            // This sink refers to `save`, so `write` must not keep it for use after the callback
            // ends.
            write([&](const unsigned char *bytes, std::size_t count) {
                // The result of `save` goes back to `write`, which can thus learn how each piece
                // fared.
                return save(QByteArrayView(bytes, static_cast<qsizetype>(count)));
            });
        });
        if (failure)
            return Failure(path, failure->reason);
    } catch (const std::bad_alloc &) {
        // Caught ahead of std::exception, its base class, so the message is the system's
        // out-of-memory text rather than `what()`.
        return Failure(path, qt_error_string(ENOMEM));
    } catch (const std::exception &e) {
        return Failure(path, QString::fromUtf8(e.what()));
    }
    return {};
}

} // namespace fazorys
