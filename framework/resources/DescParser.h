// The framework's line-oriented descriptor language.
//
// A descriptor is a sequence of commands, each a command word followed by
// arguments (words, quoted strings, numbers or parenthesised lists) and ended
// by ';'.  Lines whose first non-blank character is '#' are comments.  The
// parser tokenizes each command into a ListDataElement and hands it to
// ExecuteCommand, which a derived class supplies; it keeps a table of named
// definitions (looked up without regard to case) and resolves arguments into
// strings, lists and numbers.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/resources/DataElement.h"

namespace Zuvi {

class DescParser {
 public:
  enum { CMDSEP_SEMICOLON = 1 };

  DescParser();
  virtual bool Fail(const std::string& errorText);
  virtual DataElement* FindDefine(const std::string& name);
  virtual bool ExecuteCommand(ListDataElement* params) = 0;
  // Empties the defines map without deleting its elements: the derived class
  // that adds definitions deletes them.
  virtual ~DescParser();

  // False when the file cannot be opened (no error text) or at the first
  // command that fails; an empty file is true.
  bool LoadFile(const std::string& fileName);
  // False for an empty text or at the first command that fails.
  bool LoadText(const std::string& text);

  bool ExecuteLine(const std::string& commandText);
  bool Tokenize(const std::string& text, ListDataElement* target, bool insideList, size_t* position = nullptr);
  bool ResolveList(ListDataElement* source, ListDataElement* target);
  bool ResolveListValue(DataElement* element, ListDataElement* target);
  bool ResolveString(DataElement* element, std::string& out);
  bool ResolveStrings(DataElement* element, std::vector<std::string>& out);
  bool ResolveInts(DataElement* element, std::vector<int>& out);
  bool ResolveDoubles(DataElement* element, std::vector<double>& out);
  std::string FormatElement(const DataElement* element) const;

  const std::string& GetErrorText() const { return mError; }
  int32_t GetCommandLine() const { return mCurrentLineNum; }

 protected:
  bool LoadCommands(const std::string& text);

  uint32_t mCmdSep;
  std::string mError;
  int32_t mCurrentLineNum = 0;  // line of the command being executed, 1-based
  std::string mCurrentLine;
  std::map<std::string, DataElement*> mDefineMap;  // keys upper-cased
};

// True when the text starts with a digit, '-', '+', an apostrophe or a double
// quote: a literal rather than a name to look up.
bool IsLiteralToken(const std::string& text);
// The text without its quotes: every quote of the kind it starts with is
// dropped, except one that directly follows another, which stays.
std::string UnquoteString(const std::string& text);

}  // namespace Zuvi
