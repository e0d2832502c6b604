#include "framework/resources/DataPack.h"

#include <libdeflate.h>
#include <tinyxml.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "framework/resources/XmlShape.h"
#include "platform/Crypto.h"
#include "platform/FileSystem.h"

#ifndef DATAPACK_PASS_PHRASE_SETTING
#define DATAPACK_PASS_PHRASE_SETTING ""
#endif

namespace Zuvi {

namespace {

// Used when the build leaves DATAPACK_PASS_PHRASE empty: the phrase every
// shipped container and save file was made with.
constexpr const char* kDefaultPassPhrase = "Cannot open voice bank for sync xZ";

// An index can claim anything; no entry or index is unpacked beyond this, nor
// beyond what its block can inflate to (deflate packs at most ~1032:1).
constexpr uint64_t kMaxUnpackedSize = 256u * 1024 * 1024;
constexpr uint64_t kMaxInflateRatio = 1032;

// The longest key stream a reader keeps; a longer block is deciphered
// with a cipher of its own.
constexpr size_t kMaxKeyStream = 64u * 1024 * 1024;

uint64_t InflateLimit(uint64_t storedSize) {
  uint64_t bound = storedSize * kMaxInflateRatio + 64;
  return bound < kMaxUnpackedSize ? bound : kMaxUnpackedSize;
}

// A decimal attribute that must be present and fit 32 bits.
bool ReadUInt32Attribute(const TiXmlElement* element, const char* name, uint32_t& value) {
  const char* text = element->Attribute(name);
  if (!text || !*text) return false;
  uint64_t v = 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    v = v * 10 + static_cast<unsigned>(*p - '0');
    if (v > 0xFFFFFFFFu) return false;
  }
  value = static_cast<uint32_t>(v);
  return true;
}

// The index is flat, its entries have five attributes: a deeply nested or
// widely spread one is damaged or hostile.
XmlShapeLimits IndexShape() {
  XmlShapeLimits limits;
  limits.maxDepth = 64;
  limits.maxAttributes = 64;
  return limits;
}

std::string ToSlashes(std::string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  return name;
}

// Names match without regard to ASCII case, in no locale.
std::string FoldCase(std::string name) {
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

// Prints with TinyXML's file printer into a memory stream, so the text holds
// exactly the bytes a printed file would.
template <typename Print>
std::string PrintToText(Print print) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* stream = open_memstream(&buffer, &size);
  if (!stream) return {};
  print(stream);
  std::fclose(stream);
  std::string text(buffer ? buffer : "", size);
  std::free(buffer);
  return text;
}

// True when the zlib stream in block inflates to exactly size bytes at out.
bool InflateWhole(const uint8_t* block, size_t blockSize, uint8_t* out, size_t size) {
  thread_local std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
      libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
  if (!inflater) return false;
  size_t used = 0, produced = 0;
  return libdeflate_zlib_decompress_ex(inflater.get(), block, blockSize, out, size, &used, &produced) ==
             LIBDEFLATE_SUCCESS &&
         produced == size;
}

}  // namespace

const std::string& DataPackPassPhrase() {
  static const std::string phrase =
      *DATAPACK_PASS_PHRASE_SETTING ? std::string(DATAPACK_PASS_PHRASE_SETTING) : std::string(kDefaultPassPhrase);
  return phrase;
}

DataPack::DataPack() = default;

void DataPack::Decrypt(uint8_t* block, size_t blockSize, const std::string& phrase) {
  if (blockSize > kMaxKeyStream) {
    Platform::MakePassPhraseCipher(phrase)->Crypt(block, blockSize);
    return;
  }
  if (mKeyStream.size() < blockSize) {
    if (!mKeyCipher) mKeyCipher = Platform::MakePassPhraseCipher(phrase);
    // Enciphering zeros gives the key stream itself.
    size_t had = mKeyStream.size();
    mKeyStream.resize(std::min(kMaxKeyStream, std::max(blockSize, had * 2)));
    mKeyCipher->Crypt(mKeyStream.data() + had, mKeyStream.size() - had);
  }
  const uint8_t* key = mKeyStream.data();
  size_t i = 0;
  for (; i + 32 <= blockSize; i += 32) {
    uint64_t b[4], k[4];
    std::memcpy(b, block + i, 32);
    std::memcpy(k, key + i, 32);
    for (int w = 0; w < 4; ++w) b[w] ^= k[w];
    std::memcpy(block + i, b, 32);
  }
  for (; i < blockSize; ++i) block[i] ^= key[i];
}

DataPack::~DataPack() {
  mIndex.clear();
  mByName.clear();
  CloseRead();
  CloseWrite();
}

bool DataPack::SetError(const std::string& text) {
  mLastError = text;
  return false;
}

bool DataPack::OpenForRead(const std::string& fileName) {
  CloseRead();
  mReadFile = Platform::OpenFile(fileName, "rb");
  if (!mReadFile) return SetError("Cannot open stream file for operations");
  mFileSize = 0;
  if (std::fseek(mReadFile, 0, SEEK_END) == 0) {
    long end = std::ftell(mReadFile);
    if (end > 0) mFileSize = static_cast<uint64_t>(end);
  }
  std::fseek(mReadFile, 0, SEEK_SET);
  return true;
}

bool DataPack::CloseRead() {
  if (mReadFile) std::fclose(mReadFile);
  mReadFile = nullptr;
  return true;
}

bool DataPack::CloseWrite() {
  mWriteBuffer.clear();
  mWriteBuffer.shrink_to_fit();
  return true;
}

bool DataPack::Open(const std::string& fileName) {
  mIndexHasRoot = false;
  if (!OpenForRead(fileName)) return false;
  std::string text;
  uint32_t n = 0;
  if (!ReadHeaderBlock(text, n)) return false;

  TiXmlDocument document;
  std::string reason;
  if (!ParseXmlWithin(text, document, IndexShape(), reason)) return SetError("Error reading data");
  const TiXmlNode* root = document.FirstChild("root");
  if (!root || !root->ToElement()) return true;
  mIndexHasRoot = true;
  std::vector<DataPackEntry> entries;
  for (const TiXmlNode* child = root->FirstChild(); child; child = child->NextSibling()) {
    const TiXmlElement* element = child->ToElement();
    if (!element || element->ValueStr() != "file") continue;
    DataPackEntry entry;
    uint32_t position = 0;
    // An element without its numbers cannot be located: it is no entry.
    if (!ReadUInt32Attribute(element, "size", entry.storedSize) ||
        !ReadUInt32Attribute(element, "position", position) ||
        !ReadUInt32Attribute(element, "real_size", entry.unpackedSize))
      continue;
    uint64_t offset = uint64_t(position) + n + 4;
    if (offset > 0xFFFFFFFFu) continue;
    entry.offset = static_cast<uint32_t>(offset);
    const char* path = element->Attribute("path");
    const char* name = element->Attribute("name");
    entry.fullName = std::string(path ? path : "") + (name ? name : "");
    entries.push_back(std::move(entry));
  }
  mIndex = std::move(entries);
  mByName.reserve(mIndex.size());
  // Stored names are matched as stored: only the look-up turns backslashes.
  for (size_t i = 0; i < mIndex.size(); ++i) mByName[FoldCase(mIndex[i].fullName)] = i;
  return true;
}

bool DataPack::ReadHeaderBlock(std::string& text, uint32_t& storedLength) {
  uint8_t word[4];
  if (std::fread(word, 1, 4, mReadFile) != 4) return SetError("Error reading data header");
  storedLength = uint32_t(word[0]) | uint32_t(word[1]) << 8 | uint32_t(word[2]) << 16 | uint32_t(word[3]) << 24;
  if (storedLength == 0 || uint64_t(storedLength) + 4 > mFileSize) return SetError("Error reading data");
  std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[storedLength]);
  if (!block) return SetError("Memory allocation error");
  if (std::fread(block.get(), 1, storedLength, mReadFile) != storedLength) return SetError("Error reading data");
  std::string all;
  if (!DecryptAndInflate(block.get(), storedLength, nullptr, 0, InflateLimit(storedLength), &all)) return false;
  // The index text ends with the zero byte the writer packed behind it.
  size_t end = all.find('\0');
  if (end != std::string::npos) all.resize(end);
  text = std::move(all);
  return true;
}

bool DataPack::ReadEntryBlock(const DataPackEntry& entry, char*& data) {
  uint64_t limit = InflateLimit(entry.storedSize);
  if (entry.storedSize == 0 || uint64_t(entry.unpackedSize) + 1 > limit) return SetError("Error reading data");
  if (uint64_t(entry.offset) + entry.storedSize > mFileSize) return SetError("Error reading data");
  std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[entry.storedSize]);
  if (!block) return SetError("Memory allocation error");
  // One positioned read: no seek, nothing copied through the stream's buffer.
  if (!Platform::ReadFileAt(mReadFile, entry.offset, block.get(), entry.storedSize))
    return SetError("Error reading data");
  auto* out = static_cast<uint8_t*>(std::malloc(size_t(entry.unpackedSize) + 1));
  if (!out) return SetError("Memory allocation error");
  if (!DecryptAndInflate(block.get(), entry.storedSize, out, entry.unpackedSize, limit, nullptr)) {
    std::free(out);
    return false;
  }
  // Whatever the stream held behind the content, the caller gets a zero there.
  out[entry.unpackedSize] = 0;
  data = reinterpret_cast<char*>(out);
  return true;
}

bool DataPack::ReadEntry(char*& data, int& size, const std::string& name) {
  // Of several entries with the same name only the last counts; when its
  // block is damaged the entry is missing.
  auto found = mByName.find(FoldCase(ToSlashes(name)));
  const DataPackEntry* match = found == mByName.end() ? nullptr : &mIndex[found->second];
  if (!match || !mReadFile || match->unpackedSize > 0x7FFFFFFFu) return true;
  char* buffer = nullptr;
  if (ReadEntryBlock(*match, buffer)) {
    data = buffer;
    size = static_cast<int>(match->unpackedSize);
  }
  return true;
}

bool DataPack::DecryptAndInflate(uint8_t* block, size_t blockSize, uint8_t* out, size_t wantedSize,
                                 uint64_t maxOutput, std::string* all) {
  const std::string& phrase = DataPackPassPhrase();
  if (phrase.empty()) return SetError("Password was not given for decryption");
  Decrypt(block, blockSize, phrase);

  // An entry's stream usually inflates to exactly the wanted bytes and the
  // zero behind them, which fit the caller's buffer: inflate it in one call.
  // Anything else (a longer or damaged stream) goes the careful way below,
  // which gives the same bytes and the same errors.
  if (out && !all && InflateWhole(block, blockSize, out, wantedSize + 1)) return true;

  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return SetError("Memory allocation error");
  zs.next_in = block;
  zs.avail_in = static_cast<uInt>(blockSize);
  uint64_t total = 0;
  uint8_t scratch[65536];
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    // The wanted bytes go straight to the caller's buffer; the rest of the
    // stream is inflated only to check that it is complete.
    uint8_t* dest = scratch;
    size_t room = sizeof scratch;
    if (out && total < wantedSize) {
      dest = out + total;
      room = wantedSize - total;
      if (room > 0x40000000) room = 0x40000000;
    }
    zs.next_out = dest;
    zs.avail_out = static_cast<uInt>(room);
    rc = inflate(&zs, Z_NO_FLUSH);
    size_t produced = room - zs.avail_out;
    total += produced;
    if (all && produced) all->append(reinterpret_cast<char*>(dest), produced);
    if (total > maxOutput || (rc != Z_OK && rc != Z_STREAM_END) || (rc == Z_OK && produced == 0 && zs.avail_in == 0)) {
      inflateEnd(&zs);
      return SetError("Error reading data");
    }
  }
  inflateEnd(&zs);
  return total >= wantedSize || SetError("Error reading data");
}

bool DataPack::CompressAndEncrypt(const std::string& text, std::vector<uint8_t>& block) {
  const std::string& phrase = DataPackPassPhrase();
  if (phrase.empty()) return SetError("No password was given.");
  // Room for any stream: a short text grows when compressed.
  uLongf length = compressBound(text.size() + 1);
  try {
    block.resize(length);
  } catch (const std::bad_alloc&) {
    return SetError("Memory allocation error");
  }
  // The text is packed with its terminating zero.
  if (compress(block.data(), &length, reinterpret_cast<const Bytef*>(text.c_str()), text.size() + 1) != Z_OK)
    return SetError("Memory allocation error");
  block.resize(length);
  Platform::MakePassPhraseCipher(phrase)->Crypt(block.data(), block.size());
  return true;
}

bool DataPack::WriteHeaderBlock(const std::string& text) {
  std::vector<uint8_t> block;
  if (!CompressAndEncrypt(text, block)) return false;
  uint32_t n = static_cast<uint32_t>(block.size());
  uint8_t word[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
  try {
    mWriteBuffer.insert(mWriteBuffer.end(), word, word + 4);
    mWriteBuffer.insert(mWriteBuffer.end(), block.begin(), block.end());
  } catch (const std::bad_alloc&) {
    return SetError("Error writing header data");
  }
  return true;
}

bool DataPack::WriteEntryBlock(const std::string& text) {
  std::vector<uint8_t> block;
  if (!CompressAndEncrypt(text, block)) return false;
  try {
    mWriteBuffer.insert(mWriteBuffer.end(), block.begin(), block.end());
  } catch (const std::bad_alloc&) {
    return SetError("Error writing data");
  }
  return true;
}

bool DataPack::Write(std::string indexText, std::vector<std::string> entries, std::string fileName) {
  CloseWrite();
  // The container is built in memory, then saved in one atomic write.
  bool ok = WriteHeaderBlock(indexText);
  for (size_t i = 0; ok && i < entries.size(); ++i) ok = WriteEntryBlock(entries[i]);
  if (ok) {
    Platform::WriteFailure failure = Platform::WriteFailure::None;
    if (!Platform::WriteFileAtomic(fileName, mWriteBuffer.data(), mWriteBuffer.size(), &failure))
      ok = SetError(failure == Platform::WriteFailure::Open ? "Cannot open stream file for operations"
                                                            : "Error writing data");
  }
  CloseWrite();
  return ok;
}

uint32_t PackedSize(const std::string& text) {
  uLongf length = compressBound(text.size() + 1);
  std::unique_ptr<Bytef[]> buffer(new (std::nothrow) Bytef[length]);
  if (!buffer) return 0;
  if (compress(buffer.get(), &length, reinterpret_cast<const Bytef*>(text.c_str()), text.size() + 1) != Z_OK)
    return 0;
  return static_cast<uint32_t>(length);
}

bool WriteSingleEntryPack(const std::string& file, const std::string& name, const std::string& folder,
                          const std::string& text) {
  TiXmlDocument index;
  index.Parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?><root></root>");
  TiXmlElement entry("file");
  entry.SetAttribute("name", name);
  entry.SetAttribute("real_size", std::to_string(text.size()));
  entry.SetAttribute("size", std::to_string(PackedSize(text)));
  entry.SetAttribute("position", "0");
  entry.SetAttribute("path", folder);
  index.RootElement()->InsertEndChild(entry);
  DataPack pack;
  return pack.Write(XmlDocumentToText(index), {text}, file);
}

std::string MakeIndexText(const std::vector<std::string>& names, const std::vector<std::string>& contents,
                          std::string& error) {
  TiXmlDocument document;
  document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
  auto* root = new TiXmlElement("root");
  document.LinkEndChild(root);
  uint64_t position = 0;
  for (size_t i = 0; i < names.size() && i < contents.size(); ++i) {
    const std::string& name = names[i];
    uint32_t packed = PackedSize(contents[i]);
    if (packed == 0 || contents[i].size() > 0x7FFFFFFFu) {
      error = "cannot pack " + name;
      return std::string();
    }
    size_t slash = name.rfind('/');
    auto* file = new TiXmlElement("file");
    file->SetAttribute("name", slash == std::string::npos ? name : name.substr(slash + 1));
    file->SetAttribute("real_size", std::to_string(contents[i].size()));
    file->SetAttribute("size", std::to_string(packed));
    file->SetAttribute("position", std::to_string(position));
    file->SetAttribute("path", slash == std::string::npos ? std::string() : name.substr(0, slash + 1));
    root->LinkEndChild(file);
    position += packed;
    if (position > 0xFFFFFFFFu - (64u << 20)) {
      error = "the container would exceed 4 GB";
      return std::string();
    }
  }
  return XmlDocumentToText(document);
}

std::string XmlDocumentToText(const TiXmlDocument& document) {
  return PrintToText([&](FILE* stream) { document.Print(stream, 0); });
}

std::string XmlNodeToText(const TiXmlNode& node) {
  return PrintToText([&](FILE* stream) { node.Print(stream, 10); });
}

}  // namespace Zuvi
