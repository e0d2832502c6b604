/*
 * Builds a content list from start, text and end events. element_ remembers the open element so
 * that OnText knows which field to fill, current_ gathers one item, and the closing "item" adds a
 * copy of it to items_, which puts the last one read at the front.
 */
#include "services/content/ContentListReader.h"

#include <memory>

namespace Vlmsvc {

void ContentListReader::OnStartElement() {
  const std::string& name = Token();
  element_ = name;
  if (name.empty() || name == "item")
    current_.Clear();
  else if (name == "items")
    items_.Clear();
  else if (name == "id")
    gameId_ = 0;
}

void ContentListReader::OnText() {
  const std::string& text = Token();
  if (text.empty()) return;
  if (element_ == "description") {
    current_.description = text;
  } else if (element_ == "file") {
    current_.file = text;
    // Kept apart from current_, so the location outlives the clearing when the item closes.
    lastFile_ = text;
  } else if (element_ == "fileextension") {
    current_.fileExtension = text;
  } else if (element_ == "filesize") {
    current_.fileSizeText = text;
    current_.fileSize = DecimalValue(text);
  } else if (element_ == "logo") {
    current_.logo = text;
    lastLogo_ = text;
  } else if (element_ == "logoextension") {
    current_.logoExtension = text;
  } else if (element_ == "logosize") {
    current_.logoSizeText = text;
    current_.logoSize = DecimalValue(text);
  } else if (element_ == "name") {
    current_.name = text;
  } else if (element_ == "number") {
    current_.number = DecimalValue(text);
  } else if (element_ == "id") {
    gameId_ = DecimalValue(text);
  }
  // "lastmodified" and every other element: accepted, text dropped.
}

void ContentListReader::OnEndElement() {
  if (Token() == "item") {
    items_.AddFront(std::make_unique<ContentItem>(current_));
    current_.Clear();
  }
  // Text after a closing tag, such as white space between elements, then matches no name and is
  // dropped.
  element_.clear();
}

}  // namespace Vlmsvc
