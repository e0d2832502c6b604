// Reads a response document for its status number and its data text.
#pragma once

#include "services/wire/SimpleXmlReader.h"

namespace Vlmsvc {

class StatusDataReader : public SimpleXmlReader {
 public:
  int32_t Status() const { return status_; }
  const std::string& Data() const { return data_; }

 protected:
  void OnStartElement() override;
  void OnEndElement() override;
  void OnText() override;

 private:
  std::string current_;
  std::string data_;
  int32_t status_ = 0;
};

}  // namespace Vlmsvc
