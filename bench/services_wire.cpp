// The services library's payload path: enciphering a scores payload into its
// hexadecimal form (peer: nettle's AES-128 with a plain hex loop) and reading
// a scores document with the library's tokenizer (peer: TinyXML).
#include <benchmark/benchmark.h>
#include <nettle/aes.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "services/wire/RequestCodec.h"
#include "services/wire/ScoreXmlReader.h"

using namespace Vlmsvc;

namespace {

const char kCert[] = "0123456789abcdef";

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
  state.SetBytesProcessed(state.iterations() * plain.size());
}

void EncipherPeer(benchmark::State& state) {
  std::string plain = ScoresDocument(), hex;
  for (auto _ : state) {
    size_t n = (plain.size() + 15) / 16 * 16;
    std::vector<uint8_t> in(n, 0), out(n);
    std::copy(plain.begin(), plain.end(), in.begin());
    aes128_ctx ctx;
    aes128_set_encrypt_key(&ctx, reinterpret_cast<const uint8_t*>(kCert));
    aes128_encrypt(&ctx, n, out.data(), in.data());
    hex.clear();
    RequestCodec::BytesToHex(out.data(), n, hex);
    benchmark::DoNotOptimize(hex.data());
  }
  state.SetBytesProcessed(state.iterations() * plain.size());
}

void ReadScoresOurs(benchmark::State& state) {
  std::string doc = ScoresDocument();
  for (auto _ : state) {
    ScoreXmlReader reader;
    reader.Parse(doc);
    benchmark::DoNotOptimize(reader.Alltime().Count());
  }
  state.SetBytesProcessed(state.iterations() * doc.size());
}

void ReadScoresPeer(benchmark::State& state) {
  std::string doc = ScoresDocument();
  for (auto _ : state) {
    TiXmlDocument xml;
    xml.Parse(doc.c_str());
    size_t count = 0;
    for (TiXmlElement* list = xml.RootElement()->FirstChildElement(); list; list = list->NextSiblingElement())
      for (TiXmlElement* score = list->FirstChildElement("score"); score; score = score->NextSiblingElement())
        ++count;
    benchmark::DoNotOptimize(count);
  }
  state.SetBytesProcessed(state.iterations() * doc.size());
}

const bool registered = [] {
  benchmark::RegisterBenchmark("encipher_scores_payload:ours", EncipherOurs);
  benchmark::RegisterBenchmark("encipher_scores_payload:peer", EncipherPeer);
  benchmark::RegisterBenchmark("read_scores_document:ours", ReadScoresOurs);
  benchmark::RegisterBenchmark("read_scores_document:peer", ReadScoresPeer);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
