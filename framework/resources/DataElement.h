// The values of the descriptor language: a single token or a list of values.
#pragma once

#include <string>
#include <vector>

namespace Zuvi {

class DataElement {
 public:
  DataElement() = default;
  DataElement(const DataElement&) = default;
  DataElement& operator=(const DataElement&) = default;
  virtual ~DataElement() = default;
  // A new deep copy that the caller owns.
  virtual DataElement* Duplicate() const = 0;

  bool isList = false;
};

class SingleDataElement : public DataElement {
 public:
  SingleDataElement() = default;
  explicit SingleDataElement(const std::string& text) : value(text) {}
  SingleDataElement(const SingleDataElement& other) = default;
  DataElement* Duplicate() const override { return new SingleDataElement(*this); }

  // The token as written, quotes included until it is resolved.
  std::string value;
};

class ListDataElement : public DataElement {
 public:
  ListDataElement() { isList = true; }
  ListDataElement(const ListDataElement& other);
  ListDataElement& operator=(const ListDataElement& other);
  ~ListDataElement() override;
  DataElement* Duplicate() const override { return new ListDataElement(*this); }

  // Deletes every element and empties the list.
  void Clear();

  std::vector<DataElement*> elements;  // owned
};

}  // namespace Zuvi
