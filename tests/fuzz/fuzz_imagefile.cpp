// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// libFuzzer target: hands each input to the load function that opening a file ends in, as the
// content of a file whose name gives no hint of its format.
#include "imagefile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

#include <cstddef>
#include <cstdint>

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) { }
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Image plugins are found through the application's library paths.
    static QCoreApplication app(*argc, *argv);
    // Qt's readers complain about every broken input; the fuzzer's own report is what counts.
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                               static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QImage image = ImageFile::read(&buffer);
    // What the canvas does next with a picture: a premultiplied copy, scaled to fit.
    if (!image.isNull()) {
        const QImage fitted
                = image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                          .scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        Q_UNUSED(fitted);
    }
    return 0;
}
