// The compressed, encrypted container behind the game's data files and its
// save files.
//
// Layout (little-endian, no magic): a uint32 n, then the header block of n
// bytes holding the XML index, then the entry blocks back to back.  A block is
// the zlib stream of the payload plus one zero byte, RC4-encrypted with a key
// stream that starts afresh for every block.  The index names each entry and
// gives its block's size, its position behind the header block and the
// payload's real size.
//
// Readers use the not-found protocol: preset the data pointer to "error", call
// ReadEntry, and treat the entry as missing when it still reads "error".
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TiXmlDocument;
class TiXmlNode;

namespace Platform {
class Rc4Cipher;
}

namespace Zuvi {

struct DataPackEntry {
  uint32_t storedSize = 0;    // bytes of the block in the file
  uint32_t unpackedSize = 0;  // bytes of the content, without the added zero
  uint32_t offset = 0;        // absolute offset of the block in the file
  std::string fullName;       // path + name, exactly as stored
};

class DataPack {
 public:
  DataPack();
  ~DataPack();
  DataPack(const DataPack&) = delete;
  DataPack& operator=(const DataPack&) = delete;

  bool Open(const std::string& fileName);

  // On success data points to a new malloc'ed buffer of size + 1 bytes (the
  // content followed by a zero byte) that the caller frees; otherwise data
  // and size keep the values the caller set.  Always true.
  bool ReadEntry(char*& data, int& size, const std::string& name);

  // Writes a whole container: the index text, then one block per entry text.
  // The container is saved with the file helper's atomic write, so a failure
  // leaves the old file as it was.
  bool Write(std::string indexText, std::vector<std::string> entries, std::string fileName);

  const std::vector<DataPackEntry>& Entries() const { return mIndex; }
  // Whether the opened container's index has its root element.  An index
  // without one opens as a container of no entries.
  bool IndexHasRoot() const { return mIndexHasRoot; }
  const std::string& GetLastError() const { return mLastError; }

 private:
  bool OpenForRead(const std::string& fileName);
  bool CloseRead();
  bool CloseWrite();
  bool ReadHeaderBlock(std::string& text, uint32_t& storedLength);
  bool ReadEntryBlock(const DataPackEntry& entry, char*& data);
  bool WriteHeaderBlock(const std::string& text);
  bool WriteEntryBlock(const std::string& text);
  bool CompressAndEncrypt(const std::string& text, std::vector<uint8_t>& block);
  // Decrypts the block in place and inflates its whole zlib stream; the
  // first wantedSize bytes of the output go to out (which must hold one
  // byte more, scratch for the zero behind the content), and all of it to
  // *all when given.  Fails when the stream is damaged, gives fewer bytes
  // than wanted, or would exceed maxOutput.
  bool DecryptAndInflate(uint8_t* block, size_t blockSize, uint8_t* out, size_t wantedSize, uint64_t maxOutput,
                         std::string* all);
  // Every block is enciphered with the same key stream from its start: the
  // reader keeps the stream's first bytes and deciphers by exclusive or.
  void Decrypt(uint8_t* block, size_t blockSize, const std::string& phrase);
  bool SetError(const std::string& text);

  std::vector<uint8_t> mWriteBuffer;  // the container being written
  FILE* mReadFile = nullptr;
  std::string mLastError;
  std::vector<DataPackEntry> mIndex;
  // Each name, folded to lower case with forward slashes, to the last entry
  // of that name in mIndex: look-ups cost the same in any size of index.
  std::unordered_map<std::string, size_t> mByName;
  uint64_t mFileSize = 0;
  bool mIndexHasRoot = false;
  // The key stream so far, and the cipher that goes on with it.
  std::vector<uint8_t> mKeyStream;
  std::unique_ptr<Platform::Rc4Cipher> mKeyCipher;
};

// The pass phrase of every container and save file: the build's
// DATAPACK_PASS_PHRASE setting.
const std::string& DataPackPassPhrase();

// Length of the block a text will occupy in a container (its zlib stream), 0
// when compression fails.  The packers put it in the index as `size`.
uint32_t PackedSize(const std::string& text);

// The index text of a container holding the contents under the names, one
// entry each in this order (names use '/' between folders).  Empty, with the
// reason in error, when a content cannot be packed or the container would
// exceed 4 GB.
std::string MakeIndexText(const std::vector<std::string>& names, const std::vector<std::string>& contents,
                          std::string& error);

// Writes a container that holds one entry, the text, under the name in the
// folder (the index's `path`, "" or ending in '/'), through a temporary file
// and a rename.  The index gives the entry's real size, which the reader
// takes the entry's length from.
bool WriteSingleEntryPack(const std::string& file, const std::string& name, const std::string& folder,
                          const std::string& text);

std::string XmlDocumentToText(const TiXmlDocument& document);
std::string XmlNodeToText(const TiXmlNode& node);

}  // namespace Zuvi
