// The services library's payload path: enciphering a scores payload into its
// hexadecimal form (peer: nettle's AES-128 with a plain hex loop), the
// cipher alone without the hex text both share (peer: nettle), and reading
// a scores document into its score lists with the library's tokenizer (peers:
// TinyXML and pugixml parsing the document and building the same records).
#include <benchmark/benchmark.h>
#include <nettle/aes.h>
#include <tinyxml.h>

#include <cstdlib>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"

#include "services/wire/RequestCodec.h"
#include "services/wire/ScoreXmlReader.h"

using namespace Vlmsvc;

namespace {

// The first sixteen bytes are the AES-128 key on both sides. The terminating zero is a seventeenth
// byte that the nettle calls never read, because an AES-128 key is exactly 16 bytes long.
const char kCert[] = "0123456789abcdef";

// Four lists of 100 scores follow a game element that is not a list, so a reader has to step over
// it. Values fall as the index rises: record 0 holds 100000 and record 99 holds 99901. Each
// description element is present but empty, which makes the readers handle an element without
// text.
std::string ScoresDocument() {
  std::string doc = "<scores><game><id>7</id></game>";
  for (const char* list : {"alltime", "monthly", "weekly", "daily"}) {
    doc += std::string("<") + list + ">";
    for (int i = 0; i < 100; ++i)
      doc += "<score><name>Player " + std::to_string(i) + "</name><value>" + std::to_string(100000 - i) +
             "</value><mode>0</mode><description></description></score>";
    doc += std::string("</") + list + ">";
  }
  return doc + "</scores>";
}

void EncipherOurs(benchmark::State& state) {
  std::string plain = ScoresDocument(), hex;
  RequestCodec codec;
  for (auto _ : state) {
    codec.EncryptToHex(kCert, plain, hex);
    benchmark::DoNotOptimize(hex.data());
  }
  // Throughput counts the payload's own bytes, neither the padding nor the hexadecimal digits, and
  // the peer counts the same way, so the two rates compare directly.
  state.SetBytesProcessed(state.iterations() * plain.size());
}

void NettleToHex(const std::string& plain, std::string& hex) {
  // Rounds up to whole 16-byte blocks, since nettle takes only a multiple of the block size: 17
  // bytes become 32, 16 stay 16. The tail of the input stays zero, and the check holds only while
  // the codec pads in the same way.
  size_t n = (plain.size() + 15) / 16 * 16;
  std::vector<uint8_t> in(n, 0), out(n);
  std::copy(plain.begin(), plain.end(), in.begin());
  aes128_ctx ctx;
  aes128_set_encrypt_key(&ctx, reinterpret_cast<const uint8_t*>(kCert));
  aes128_encrypt(&ctx, n, out.data(), in.data());
  hex.clear();
  // The digits come from the codec's own routine, so a difference found by EncipherCheck points to
  // the padding, the key or the cipher.
  RequestCodec::BytesToHex(out.data(), n, hex);
}

void EncipherPeer(benchmark::State& state) {
  std::string plain = ScoresDocument(), hex;
  for (auto _ : state) {
    NettleToHex(plain, hex);
    benchmark::DoNotOptimize(hex.data());
  }
  state.SetBytesProcessed(state.iterations() * plain.size());
}

// Compares the complete hexadecimal strings from one run of each side, so length and letter case
// count as well as the digits. The reason is filled in only on failure.
bool EncipherCheck(std::string& why) {
  std::string plain = ScoresDocument(), ours, peer;
  RequestCodec codec;
  codec.EncryptToHex(kCert, plain, ours);
  NettleToHex(plain, peer);
  if (ours == peer) return true;
  why = "the cipher texts differ";
  return false;
}

// The cipher alone, without the hexadecimal text both sides share: the key
// set and the payload enciphered in ECB, ours through the codec's cipher,
// the peer through nettle's.
struct CipherPayload {
  // Padding and allocation happen once in the constructor, which keeps them out of the timed
  // loops. The output has the input's size because ECB maps each block to one block and adds
  // nothing.
  std::vector<uint8_t> in, out;
  CipherPayload() {
    const std::string plain = ScoresDocument();
    in.assign((plain.size() + 15) / 16 * 16, 0);
    std::copy(plain.begin(), plain.end(), in.begin());
    out.resize(in.size());
  }
};

// The key is set again on every call, as in CipherPeer, so both timings include the key schedule.
// ECB enciphers each block independently, so the chain block handed over with the key does not
// enter the result.
void CipherOurs(RijndaelCipher& cipher, CipherPayload& p) {
  static const uint8_t kChain[16] = {};
  cipher.SetKey(reinterpret_cast<const uint8_t*>(kCert), kChain, 16, 16);
  cipher.Encrypt(p.in.data(), p.out.data(), p.in.size(), RijndaelCipher::ECB);
}

void CipherPeer(CipherPayload& p) {
  aes128_ctx ctx;
  aes128_set_encrypt_key(&ctx, reinterpret_cast<const uint8_t*>(kCert));
  aes128_encrypt(&ctx, p.in.size(), p.out.data(), p.in.data());
}

void AesOurs(benchmark::State& state) {
  CipherPayload p;
  RijndaelCipher cipher;
  for (auto _ : state) {
    CipherOurs(cipher, p);
    benchmark::DoNotOptimize(p.out.data());
  }
  // Counts the padded size, unlike the encipher pair, which counts the plain text; the two figures
  // differ by at most 15 bytes a pass.
  state.SetBytesProcessed(state.iterations() * p.in.size());
}

void AesPeer(benchmark::State& state) {
  CipherPayload p;
  for (auto _ : state) {
    CipherPeer(p);
    benchmark::DoNotOptimize(p.out.data());
  }
  state.SetBytesProcessed(state.iterations() * p.in.size());
}

bool AesCheck(std::string& why) {
  CipherPayload ours, peer;
  RijndaelCipher cipher;
  CipherOurs(cipher, ours);
  CipherPeer(peer);
  if (ours.out == peer.out) return true;
  why = "the cipher texts differ";
  return false;
}

void ReadScoresOurs(benchmark::State& state) {
  std::string doc = ScoresDocument();
  for (auto _ : state) {
    // A new reader for each pass starts from empty lists, and its construction and destruction are
    // timed along with the parsing, as they are for PeerLists.
    ScoreXmlReader reader;
    reader.Parse(doc);
    benchmark::DoNotOptimize(reader.Alltime().Count());
  }
  state.SetBytesProcessed(state.iterations() * doc.size());
}

// The records a peer builds: as the reader does, each list keeps its scores
// last first, each record holds name, value, mode and description.
struct PeerLists {
  std::vector<ScoreList> lists;
  // Returns null for any other name, which is how both peers skip the game element. The pointer
  // stays valid because the vector does not grow after the constructor.
  ScoreList* Named(const std::string& name) {
    for (ScoreList& list : lists)
      if (list.Name() == name) return &list;
    return nullptr;
  }
  // This order is relied on elsewhere: ReadScoresPeer takes index 0 as alltime, and
  // ReadScoresCheck pairs the lists by index.
  PeerLists() {
    for (const char* name : {"alltime", "monthly", "weekly", "daily"}) lists.emplace_back(name);
  }
};

// The texts must not be null, since strtoll and strtol read them directly. An empty text converts
// to 0.
std::unique_ptr<ScoreRecord> MakeRecord(const char* name, const char* value, const char* mode,
                                        const char* description) {
  auto record = std::make_unique<ScoreRecord>();
  record->Set(name, std::strtoll(value, nullptr, 10), int32_t(std::strtol(mode, nullptr, 10)), description);
  return record;
}

// TinyXML gives null both for a missing child and for one without text, such as the empty
// description. Turning either into an empty string meets MakeRecord's precondition.
const char* TinyText(const TiXmlElement* score, const char* child) {
  const TiXmlElement* e = score->FirstChildElement(child);
  const char* text = e ? e->GetText() : nullptr;
  return text ? text : "";
}

void TinyLists(const std::string& doc, PeerLists& out) {
  TiXmlDocument xml;
  xml.Parse(doc.c_str());
  // Walks the root's children and fills those that name a list. Adding each score in front
  // reverses document order, so Player 99 ends up first and Player 0 last.
  for (TiXmlElement* list = xml.RootElement()->FirstChildElement(); list; list = list->NextSiblingElement())
    if (ScoreList* target = out.Named(list->ValueStr()))
      for (TiXmlElement* score = list->FirstChildElement("score"); score; score = score->NextSiblingElement())
        target->AddFront(MakeRecord(TinyText(score, "name"), TinyText(score, "value"), TinyText(score, "mode"),
                                    TinyText(score, "description")));
}

void PugiLists(const std::string& doc, PeerLists& out) {
  pugi::xml_document xml;
  xml.load_buffer(doc.data(), doc.size());
  // The document's first child is the scores element. No null tests are needed: pugixml's empty
  // nodes end the loops, and child_value gives an empty string for a missing or empty child.
  for (pugi::xml_node list = xml.first_child().first_child(); list; list = list.next_sibling())
    if (ScoreList* target = out.Named(list.name()))
      for (pugi::xml_node score = list.child("score"); score; score = score.next_sibling("score"))
        target->AddFront(MakeRecord(score.child_value("name"), score.child_value("value"), score.child_value("mode"),
                                    score.child_value("description")));
}

// Taking the parser as a template argument gives each peer its own instance with the plain
// benchmark signature that registration needs.
template <void (*Read)(const std::string&, PeerLists&)>
void ReadScoresPeer(benchmark::State& state) {
  std::string doc = ScoresDocument();
  for (auto _ : state) {
    PeerLists lists;
    Read(doc, lists);
    benchmark::DoNotOptimize(lists.lists[0].Count());
  }
  state.SetBytesProcessed(state.iterations() * doc.size());
}

template <void (*Read)(const std::string&, PeerLists&)>
bool ReadScoresCheck(std::string& why) {
  std::string doc = ScoresDocument();
  ScoreXmlReader reader;
  reader.Parse(doc);
  PeerLists peer;
  Read(doc, peer);
  const ScoreList* ours[] = {&reader.Alltime(), &reader.Monthly(), &reader.Weekly(), &reader.Daily()};
  for (int l = 0; l < 4; ++l) {
    const ScoreList& a = *ours[l];
    const ScoreList& b = peer.lists[size_t(l)];
    // Two empty lists would agree without anything having been read, so a count of zero fails too.
    // Equal counts also keep the index valid for both lists below.
    if (a.Count() != b.Count() || a.Count() == 0) {
      why = a.Name() + " holds " + std::to_string(a.Count()) + " against " + std::to_string(b.Count());
      return false;
    }
    for (size_t i = 0; i < a.Count(); ++i) {
      const ScoreRecord &x = *a.GetAt(i), &y = *b.GetAt(i);
      if (x.name != y.name || x.value != y.value || x.mode != y.mode || x.description != y.description) {
        why = a.Name() + " record " + std::to_string(i) + " differs";
        return false;
      }
    }
  }
  return true;
}

// The constant exists for its initializer, which registers the pairs during static initialisation,
// ahead of main. ReadScoresOurs is listed twice so that it is measured against each parser.
[[maybe_unused]] const bool kRegistered = Bench::RegisterPairs({
    {"encipher_scores_payload", EncipherOurs, EncipherPeer, EncipherCheck},
    {"aes128_ecb_scores_payload (no hex)", AesOurs, AesPeer, AesCheck},
    {"read_scores_document", ReadScoresOurs, ReadScoresPeer<TinyLists>, ReadScoresCheck<TinyLists>},
    {"read_scores_document vs pugixml", ReadScoresOurs, ReadScoresPeer<PugiLists>, ReadScoresCheck<PugiLists>},
});

}  // namespace

int main(int argc, char** argv) { return Bench::Main(argc, argv); }
