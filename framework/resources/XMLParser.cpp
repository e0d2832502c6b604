#include "framework/resources/XMLParser.h"


#include "framework/resources/CxMemFile.h"
#include "platform/FileSystem.h"

namespace Zuvi {

namespace {

// The C locale's white space, without a locale look-up per character.
inline bool IsXmlSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

void DecodeInPlace(std::string& text) {
  if (text.find('&') != std::string::npos) text = DecodeXmlEntities(text);
}

}  // namespace

std::string DecodeXmlEntities(const std::string& text) {
  size_t amp = text.find('&');
  if (amp == std::string::npos) return text;
  std::string out(text, 0, amp);
  size_t i = amp;
  while (i < text.size()) {
    char c = text[i];
    size_t semicolon;
    if (c != '&' || (semicolon = text.find(';', i + 1)) == std::string::npos) {
      out += c;
      ++i;
      continue;
    }
    std::string_view name(text.data() + i + 1, semicolon - i - 1);
    char decoded = '&';
    if (name == "lt") decoded = '<';
    else if (name == "gt") decoded = '>';
    else if (name == "amp") decoded = '&';
    else if (name == "quot") decoded = '"';
    else if (name == "apos") decoded = '\'';
    else if (name == "nbsp") decoded = ' ';
    else if (name == "cr") decoded = '\n';
    out += decoded;
    i = semicolon + 1;
  }
  return out;
}

XMLParser::XMLParser() = default;

XMLParser::~XMLParser() { CloseSources(); }

void XMLParser::CloseSources() {
  if (mFile) std::fclose(mFile);
  mFile = nullptr;
  mMemFile.reset();
}

void XMLParser::ResetForReading() {
  mSectionPath.clear();
  mErrorText.clear();
  mPushBack.clear();
  lineNumber = 1;
  HasFailed = false;
}

bool XMLParser::OpenFile(const std::string& fileName) {
  CloseSources();
  mFile = Platform::OpenFile(fileName, "r");
  if (!mFile) {
    lineNumber = 0;
    mErrorText = "Unable to open file " + fileName;
    HasFailed = true;
    return false;
  }
  ResetForReading();
  mFileName = fileName;
  return true;
}

bool XMLParser::OpenBuffer(const void* data, int size, const std::string& name) {
  CloseSources();
  if (!data || size < 0) {
    lineNumber = 0;
    mErrorText = "Unable to open file " + name;
    HasFailed = true;
    return false;
  }
  // The memory file only ever reads the caller's block.
  mMemFile = std::make_unique<CxMemFile>(static_cast<uint8_t*>(const_cast<void*>(data)), size);
  ResetForReading();
  mFileName = name;
  return true;
}

void XMLParser::OpenText(const std::string& text) {
  CloseSources();
  ResetForReading();
  mPushBack.assign(text.rbegin(), text.rend());
}

int XMLParser::GetChar() {
  int c;
  if (!mPushBack.empty()) {
    c = static_cast<unsigned char>(mPushBack.back());
    mPushBack.pop_back();
  } else if (mFile) {
    c = getc_unlocked(mFile);
    if (c == EOF) return EOF;
    // Text mode as the data files were written for: CR LF reads as LF.
    if (c == '\r') {
      int next = getc_unlocked(mFile);
      if (next == '\n')
        c = '\n';
      else if (next != EOF)
        ungetc(next, mFile);
    }
  } else if (mMemFile) {
    c = static_cast<int>(mMemFile->GetC());
    if (c < 0) return EOF;
  } else {
    return EOF;
  }
  if (c == '\n') ++lineNumber;
  return c;
}

bool XMLParser::Fail(const char* text) {
  mErrorText = text;
  HasFailed = true;
  return false;
}

bool XMLParser::ReadNext(XMLItem& item) {
  std::string name, value, lastStored;
  bool pendingSpace = false, inQuotes = false, quoteClosed = false, inAttributes = false, afterEquals = false;

  auto resetItem = [&] {
    item.type = XML_ITEM_NONE;
    item.sectionPath = mSectionPath;
    item.value.clear();
    item.instructionText.clear();
    item.attributeMap.clear();
    name.clear();
    value.clear();
    lastStored.clear();
    pendingSpace = inQuotes = quoteClosed = inAttributes = afterEquals = false;
  };
  auto storeAttribute = [&] {
    DecodeInPlace(name);
    DecodeInPlace(value);
    item.attributeMap[name].swap(value);
    lastStored.swap(name);
    name.clear();
    value.clear();
    afterEquals = false;
    quoteClosed = false;
  };
  auto ordinary = [&](int c) {
    if (item.type == XML_ITEM_NONE) item.type = XML_ITEM_TEXT;
    if (item.type == XML_ITEM_TEXT || item.type == XML_ITEM_END) {
      if (pendingSpace) {
        item.value += ' ';
        pendingSpace = false;
      }
      item.value += static_cast<char>(c);
      return;
    }
    // Start tag: the name runs up to the first white space.
    if (!inAttributes && !pendingSpace) {
      item.value += static_cast<char>(c);
      return;
    }
    if (pendingSpace) {
      if (!inAttributes) {
        inAttributes = true;
        afterEquals = false;
      } else if ((!afterEquals && c != '=') || (afterEquals && !value.empty()) || (afterEquals && quoteClosed)) {
        storeAttribute();
      }
      pendingSpace = false;
    }
    // Inside quotes an '=' belongs to the value.
    if (c == '=' && !inQuotes) {
      afterEquals = true;
      quoteClosed = false;
    } else if (!afterEquals) {
      name += static_cast<char>(c);
    } else {
      value += static_cast<char>(c);
    }
  };
  // Returns true when the item is complete and is to be handed back.
  auto finish = [&]() -> bool {
    if (!name.empty()) storeAttribute();
    DecodeInPlace(item.value);
    if (item.type == XML_ITEM_COMMENT && !mCommentsWanted) {
      resetItem();
      return false;
    }
    return true;
  };

  resetItem();
  for (;;) {
    int c = GetChar();
    if (c == EOF) {
      if (item.type == XML_ITEM_NONE) return false;
      return Fail("Unexpected End of File");
    }
    if (item.type == XML_ITEM_COMMENT) {
      std::string& text = item.instructionText;
      text += static_cast<char>(c);
      if (c == '>' && text.size() >= 3 && text.compare(text.size() - 3, 3, "-->") == 0) {
        text.resize(text.size() - 3);
        if (finish()) return true;
      }
      continue;
    }
    if (item.type == XML_ITEM_INSTRUCTION) {
      std::string& target = (!item.instructionText.empty() || IsXmlSpace(c)) ? item.instructionText : item.value;
      target += static_cast<char>(c);
      if (c == '>' && target.size() >= 2 && target[target.size() - 2] == '?') {
        target.resize(target.size() - 2);
        if (finish()) return true;
      }
      continue;
    }
    if (c == '"') {
      inQuotes = !inQuotes;
      if (!inQuotes) quoteClosed = true;
      if (item.type == XML_ITEM_NONE || item.type == XML_ITEM_TEXT) ordinary(c);
      continue;
    }
    if (inQuotes) {
      ordinary(c);
      continue;
    }
    if (c == '<') {
      if (item.type == XML_ITEM_TEXT) {
        mPushBack.push_back('<');
        if (finish()) return true;
      } else if (item.type == XML_ITEM_NONE) {
        item.type = XML_ITEM_START;
      } else {
        return Fail("Unexpected '<'");
      }
      continue;
    }
    if (c == '>') {
      if (item.type == XML_ITEM_NONE || item.type == XML_ITEM_TEXT) return Fail("Unexpected '>'");
      if (item.type == XML_ITEM_START) {
        quoteClosed = false;
        bool selfClosing = false;
        bool stored = false;
        if (name == "/") {
          selfClosing = true;
          name.clear();
        } else if (!name.empty()) {
          storeAttribute();
          stored = true;
          std::string& v = item.attributeMap[lastStored];
          if (!v.empty() && v.back() == '/') {
            v.pop_back();
            selfClosing = true;
          }
        }
        if (!stored && !item.value.empty() && item.value.back() == '/') {
          item.value.pop_back();
          selfClosing = true;
        }
        if (selfClosing) {
          std::string end = "</" + item.value + ">";
          mPushBack.insert(mPushBack.end(), end.rbegin(), end.rend());
        }
        if (!mSectionPath.empty()) mSectionPath += '/';
        mSectionPath += item.value;
      } else {
        size_t slash = mSectionPath.rfind('/');
        size_t start = slash == std::string::npos ? 0 : slash + 1;
        if (mSectionPath.empty()) return Fail("Unexpected End");
        if (mSectionPath.compare(start, std::string::npos, item.value) != 0) {
          std::string open = mSectionPath.substr(start);
          mErrorText = "End '" + item.value + "' Doesn't Match Start '" + open + "'";
          HasFailed = true;
          return false;
        }
        mSectionPath.resize(slash == std::string::npos ? 0 : slash);
      }
      if (finish()) return true;
      continue;
    }
    if ((c == '/' || c == '?') && item.type == XML_ITEM_START && item.value.empty()) {
      item.type = c == '/' ? XML_ITEM_END : XML_ITEM_INSTRUCTION;
      continue;
    }
    if (IsXmlSpace(c)) {
      if (!item.value.empty()) pendingSpace = true;
      if (item.type == XML_ITEM_START && item.value == "!--") item.type = XML_ITEM_COMMENT;
      continue;
    }
    if (c < 0x21) return Fail("Illegal Character");
    ordinary(c);
  }
}

}  // namespace Zuvi
