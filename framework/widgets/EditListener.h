// What an edit widget asks of and reports to its owner.  The owner may refuse
// keys, characters and whole texts; a refused text undoes the change.
#pragma once

#include <string>

namespace Zuvi {

class EditListener {
 public:
  virtual ~EditListener() = default;
  // Enter was pressed.
  virtual void EditTextEntered(int id, const std::string& text) = 0;
  virtual bool AcceptKey(int id, int virtualKey) = 0;
  virtual bool AcceptChar(int id, char c) = 0;
  virtual bool AcceptText(int id, const std::string& newText) = 0;
};

}  // namespace Zuvi
