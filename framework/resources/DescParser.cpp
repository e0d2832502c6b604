/*
 * Splits descriptor text into commands, turns each non-empty one into a tree of tokens and lists,
 * and passes that tree to ExecuteCommand. LoadCommands finds the command ends and removes
 * comments, then ExecuteLine has Tokenize build the tree. Tokens keep their quotes at this stage,
 * because the Resolve methods tell strings from names by the first character. Those methods turn
 * an argument into plain values, looking names up in the define map. The first command that fails
 * ends the load.
 */
#include "framework/resources/DescParser.h"

#include <memory>

#include "framework/app/StringHelpers.h"
#include "platform/FileSystem.h"

namespace Zuvi {

// Looks at the first character only, so -x and 3abc count as literals and ResolveList never looks
// them up as names.
bool IsLiteralToken(const std::string& text) {
  if (text.empty()) return false;
  char c = text[0];
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '\'' || c == '"';
}

std::string UnquoteString(const std::string& text) {
  if (text.empty() || (text[0] != '\'' && text[0] != '"')) return text;
  char quote = text[0];
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A quote is kept only when the same quote stands right before it, so a doubled one inside the
    // text yields one: 'it''s' becomes it's. The other kind of quote is ordinary text.
    if (text[i] != quote || (i > 0 && text[i - 1] == quote)) out += text[i];
  }
  return out;
}

DescParser::DescParser() : mCmdSep(CMDSEP_SEMICOLON) {}

DescParser::~DescParser() {
  mDefineMap.clear();
  mError.clear();
  mCurrentLine.clear();
}

bool DescParser::Fail(const std::string& errorText) {
  mError = errorText;
  return false;
}

// The name is put in upper case before the search, so keys must be stored in upper case to be
// found. The result still belongs to the map; duplicate it before putting it into another list.
DataElement* DescParser::FindDefine(const std::string& name) {
  auto it = mDefineMap.find(ToUpperCase(name));
  return it == mDefineMap.end() ? nullptr : it->second;
}

bool DescParser::LoadFile(const std::string& fileName) {
  std::string text;
  if (!Platform::ReadWholeFile(fileName, text)) return false;
  mError.clear();
  return LoadCommands(text);
}

bool DescParser::LoadText(const std::string& text) {
  mError.clear();
  if (text.empty()) return false;
  return LoadCommands(text);
}

// Quotes and escapes are tracked here only to find the real command ends; the characters
// themselves are passed on for Tokenize to interpret. A line feed does not end a command but stays
// in it as a separator, so a command may span lines.
bool DescParser::LoadCommands(const std::string& text) {
  mCurrentLine.clear();
  mCurrentLineNum = 0;
  int lineFeeds = 0;
  bool lineStart = true, inComment = false;
  bool inSingle = false, inDouble = false, escaped = false;
  bool ok = true;

  auto append = [&](char c) {
    // Records the line where the command's first character stands, not the one where its semicolon
    // is.
    if (mCurrentLine.empty()) mCurrentLineNum = lineFeeds + 1;
    mCurrentLine += c;
  };
  auto execute = [&]() -> bool {
    bool done = mCurrentLine.empty() || ExecuteLine(mCurrentLine);
    mCurrentLine.clear();
    return done;
  };

  for (size_t i = 0; ok && i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') continue;
    if (inComment) {
      if (c == '\n') {
        ++lineFeeds;
        inComment = false;
        lineStart = true;
      }
      continue;
    }
    bool quoted = inSingle || inDouble;
    if (escaped) {
      escaped = false;
      append(c);
      if (c == '\n') ++lineFeeds;
      continue;
    }
    // Indentation leaves lineStart set, so an indented # still opens a comment, even between the
    // lines of an unfinished command. After a semicolon on the same line lineStart is false, and #
    // is ordinary text.
    if (!quoted && (lineStart || mCurrentLine.empty())) {
      if (c == ' ' || c == '\t') continue;
      if (c == '\n') {
        ++lineFeeds;
        lineStart = true;
        continue;
      }
      if (c == '#' && lineStart) {
        inComment = true;
        continue;
      }
    }
    lineStart = false;
    if (c == '\n') {
      ++lineFeeds;
      lineStart = true;
      append(c);
      continue;
    }
    if (quoted && c == '\\') {
      escaped = true;
      append(c);
      continue;
    }
    if (c == '\'' && !inDouble) inSingle = !inSingle;
    else if (c == '"' && !inSingle) inDouble = !inDouble;
    else if (c == ';' && !quoted && (mCmdSep & CMDSEP_SEMICOLON)) {
      ok = execute();
      inSingle = inDouble = false;
      continue;
    }
    append(c);
  }
  // The last command needs no semicolon.
  if (ok) ok = execute();
  mCurrentLine.clear();
  mCurrentLineNum = 0;
  return ok;
}

// The tree lives on this stack frame and is deleted on return, so ExecuteCommand must copy
// whatever it keeps. It can rely on the first element being a single token.
bool DescParser::ExecuteLine(const std::string& commandText) {
  ListDataElement params;
  if (!Tokenize(commandText, &params, false)) return false;
  if (params.elements.empty()) return true;
  if (params.elements[0]->isList) return Fail("Missing Command");
  return ExecuteCommand(&params);
}

// Recursion handles nesting: an inner call shares the caller's position and returns just behind
// its closing parenthesis. For Set a, (1, 2) the outer list gets Set, a and a list of 1 and 2.
// Runs of separators add no empty elements. Elements join the target as soon as they begin, so it
// owns them even when a later error stops the parse.
bool DescParser::Tokenize(const std::string& text, ListDataElement* target, bool insideList, size_t* position) {
  size_t start = 0;
  size_t& pos = position ? *position : start;
  SingleDataElement* current = nullptr;
  bool inSingle = false, inDouble = false, escaped = false;

  auto append = [&](char c) {
    if (!current) {
      current = new SingleDataElement();
      target->elements.push_back(current);
    }
    current->value += c;
  };

  while (pos < text.size()) {
    char c = text[pos++];
    if (escaped) {
      escaped = false;
      append(c);
      continue;
    }
    if (c == '\\') {
      escaped = true;
      continue;
    }
    if (c == '\'' && !inDouble) {
      inSingle = !inSingle;
      append(c);
      continue;
    }
    if (c == '"' && !inSingle) {
      inDouble = !inDouble;
      append(c);
      continue;
    }
    if (inSingle || inDouble) {
      append(c);
      continue;
    }
    if (c == ')') {
      if (insideList) return true;
      return Fail("Unexpected List End");
    }
    if (c == '(') {
      if (current) return Fail("Unexpected List Start");
      auto* list = new ListDataElement();
      target->elements.push_back(list);
      if (!Tokenize(text, list, true, &pos)) return false;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\n' || c == ',') {
      current = nullptr;
      continue;
    }
    append(c);
  }
  if (inSingle) return Fail("Unterminated Single Quotes");
  if (inDouble) return Fail("Unterminated Double Quotes");
  if (insideList) return Fail("Unterminated List");
  return true;
}

// The target is cleared first, so it must not be the source. A name bound to a list becomes one
// nested list, not spliced elements, and a define's value is copied as it stands without resolving
// names inside it. On failure the target keeps what was resolved so far.
bool DescParser::ResolveList(ListDataElement* source, ListDataElement* target) {
  target->Clear();
  for (DataElement* element : source->elements) {
    if (element->isList) {
      auto* list = new ListDataElement();
      target->elements.push_back(list);
      if (!ResolveList(static_cast<ListDataElement*>(element), list)) return false;
      continue;
    }
    const std::string& word = static_cast<SingleDataElement*>(element)->value;
    if (word.empty()) continue;
    if (word[0] == '\'' || word[0] == '"') {
      target->elements.push_back(new SingleDataElement(UnquoteString(word)));
    } else if (IsLiteralToken(word)) {
      target->elements.push_back(new SingleDataElement(word));
    } else {
      DataElement* defined = FindDefine(word);
      if (!defined) return Fail("Unable to Dereference \"" + word + "\"");
      target->elements.push_back(defined->Duplicate());
    }
  }
  return true;
}

bool DescParser::ResolveListValue(DataElement* element, ListDataElement* target) {
  if (element->isList) return ResolveList(static_cast<ListDataElement*>(element), target);
  DataElement* defined = FindDefine(static_cast<SingleDataElement*>(element)->value);
  // Returns false without an error text, unlike the failed look-up in ResolveList.
  if (!defined || !defined->isList) return false;
  *target = *static_cast<ListDataElement*>(defined);
  return true;
}

bool DescParser::ResolveString(DataElement* element, std::string& out) {
  out.clear();
  if (element->isList) return false;
  const std::string& word = static_cast<SingleDataElement*>(element)->value;
  // An unknown name is no error here: the word itself, without quotes, becomes the result.
  DataElement* defined = FindDefine(word);
  if (defined) {
    if (defined->isList) return false;
    out = UnquoteString(static_cast<SingleDataElement*>(defined)->value);
  } else {
    out = UnquoteString(word);
  }
  return true;
}

bool DescParser::ResolveStrings(DataElement* element, std::vector<std::string>& out) {
  out.clear();
  ListDataElement resolved;
  const ListDataElement* list;
  if (element->isList) {
    if (!ResolveList(static_cast<ListDataElement*>(element), &resolved)) return false;
    list = &resolved;
  } else {
    const std::string& word = static_cast<SingleDataElement*>(element)->value;
    DataElement* defined = FindDefine(word);
    if (!defined) return Fail("Unable to Dereference \"" + word + "\"");
    if (!defined->isList) return false;
    list = static_cast<ListDataElement*>(defined);
  }
  for (const DataElement* e : list->elements) {
    // Only flat lists are accepted; a nested one discards the strings gathered so far.
    if (e->isList) {
      out.clear();
      return false;
    }
    out.push_back(static_cast<const SingleDataElement*>(e)->value);
  }
  return true;
}

bool DescParser::ResolveInts(DataElement* element, std::vector<int>& out) {
  out.clear();
  std::vector<std::string> texts;
  if (!ResolveStrings(element, texts)) return false;
  for (const std::string& t : texts) {
    int v = 0;
    // On failure out keeps the numbers parsed before the rejected text.
    if (!ParseInt(t, v)) return false;
    out.push_back(v);
  }
  return true;
}

bool DescParser::ResolveDoubles(DataElement* element, std::vector<double>& out) {
  out.clear();
  std::vector<std::string> texts;
  if (!ResolveStrings(element, texts)) return false;
  for (const std::string& t : texts) {
    double v = 0;
    if (!ParseDouble(t, v)) return false;
    out.push_back(v);
  }
  return true;
}

// Recurses to print nested lists, as in (1, (2, 3)); an empty list gives ().
std::string DescParser::FormatElement(const DataElement* element) const {
  if (!element->isList) return static_cast<const SingleDataElement*>(element)->value;
  std::string s = "(";
  const auto& elements = static_cast<const ListDataElement*>(element)->elements;
  for (size_t i = 0; i < elements.size(); ++i) {
    if (i) s += ", ";
    s += FormatElement(elements[i]);
  }
  return s + ")";
}

}  // namespace Zuvi
