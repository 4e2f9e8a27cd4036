#pragma once

#include "features/training/model/session_device.h"
#include "features/training/model/session_model.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::training::tcxparser {

// A parsed XML element: what the reader needs of a document, nothing more.
struct XmlElement {
  QString qualifiedName;
  QString localName;
  std::vector<std::pair<QString, QString>> attributes;  // qualified name, value
  std::vector<std::unique_ptr<XmlElement>> children;
  QString text;  // inner text: all character data beneath, in document order

  const XmlElement* firstChild(const QString& name) const;
  std::optional<QString> attribute(const QString& name) const;
};

// Parses with DTDs and entity references refused; throws TrainingFileError on malformed XML.
std::unique_ptr<XmlElement> parseXmlDocument(const QString& text);

// One TCX file as one session with one sub-session. nullopt when the document is not a
// "TrainingCenterDatabase" with "Activities"; TrainingFileError for anything else that fails.
// Laps are taken in start-time order. Speeds follow the stored units of every source: sub-session
// and session speeds and speed samples in km/h, lap speeds in m/s, paces in min/km.
std::optional<TrainingSession> parseTcx(const QString& text);

Device parseDevice(const XmlElement& root);
QString parseManufacturer(const QString& authorName, const QString& productName);

}  // namespace vadavuv::training::tcxparser
