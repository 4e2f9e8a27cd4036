#include "features/training/use_cases/manual_import_training_session/training_file_reader.h"

#include "features/training/fit/fit_parser/fit_parser.h"
#include "features/training/tcx/tcx_parser/tcx_parser.h"
#include "features/training/util/parsing_helpers/session_child_ids.h"
#include "utils/stored_json_file.h"
#include "vadavuv_fit_codec/src/fit_decoder.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringDecoder>

#include <exception>
#include <span>

namespace vadavuv::training {

TrainingFileKind trainingFileKind(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("fit")) return TrainingFileKind::fit;
  if (suffix == QLatin1String("tcx")) return TrainingFileKind::tcx;
  return TrainingFileKind::other;
}

ParsedTrainingFile readTrainingFile(const QString& path) {
  ParsedTrainingFile out;
  out.path = path;
  out.kind = trainingFileKind(path);
  if (path.isEmpty() || out.kind == TrainingFileKind::other) return out;
  QElapsedTimer timer;
  timer.start();
  try {
    // A pipe, a device or a link to one is refused before a byte is read (a pipe would hold the
    // worker for ever, a device never end), and a file past what any recording reaches by its size.
    auto read = readRegularFile(path, static_cast<qint64>(fit::kMaxFitFileBytes), FileLinks::followed);
    if (read.isFailure()) {
      out.error = QStringLiteral("cannot read the file (%1)").arg(read.error());
      return out;
    }
    if (!read.value()) {
      out.error = QStringLiteral("cannot read the file (%1)").arg(QStringLiteral("it does not exist"));
      return out;
    }
    const QByteArray bytes = std::move(*read.value());
    if (out.kind == TrainingFileKind::fit) {
      // One file at a time: its parse may take a few threads.
      fitparser::FitParseOptions options;
      options.alone = true;
      out.session = fitparser::parseFit(
          std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                        static_cast<std::size_t>(bytes.size())),
          options);
    } else {
      auto decoder = QStringDecoder(QStringDecoder::Utf8);
      const QString text = decoder(bytes);
      if (decoder.hasError()) {
        out.error = QStringLiteral("the file is not UTF-8 text");
        return out;
      }
      out.session = tcxparser::parseTcx(text);
    }
    if (out.session) scopeChildIdsToSession(*out.session);
  } catch (const std::exception& e) {
    out.session.reset();
    out.error = QString::fromUtf8(e.what());
  } catch (...) {
    out.session.reset();
    out.error = QStringLiteral("unknown error");
  }
  out.parseMilliseconds = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  return out;
}

}  // namespace vadavuv::training
