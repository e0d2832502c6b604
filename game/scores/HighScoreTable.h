// The high-score table: the list of scores the high-score screen shows, from
// the local table or from the online score service.
//
// The local table is the XML document "highscores.xml": every reported score
// in the order of reporting, never sorted, trimmed or removed.  With the save
// containers in use it is the one entry "saved/highscores.xml" of the
// container "scores.sav" in the per-machine data folder, else the plain file
// "saved/highscores.xml".  Names are Windows-1252 in the game and UTF-8 in
// the file.  Every write goes through a temporary file and a rename, so a
// failed write keeps the old table; a table that is there but cannot be read
// is never written over: it is moved aside under a fresh name and a new table
// begins.
//
// The online views (daily, weekly, monthly, all-time) come from the score
// service of the online services library, created by its class identifier
// through COM for every fetch and every report and released at its end.  Its
// account settings are read from "HighScoresScreen/highscores_data.xml"
// before every call.  The calls are synchronous; any failure falls back to
// the local table without a word to the player.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class GameHost;

struct HighScoreEntry {
  std::string name;  // Windows-1252
  // The date of the report, UTC; 0 for the entries of an online view.
  int day = 0;
  int month = 0;
  int year = 0;
  int32_t count = 0;  // the score
};

// The score service's account settings.  The certificate, login and password
// are configuration, and none of them is ever logged or shown.
struct OnlineScoreSettings {
  std::string gameFolder;   // the game's folder at the service (also picks its host)
  std::string companyName;  // the company's folder at the service
  std::string certificate;  // the 16-character key of the service's payload cipher
  std::string login;
  std::string password;
  int game = 0;  // the game's number at the service
};

class HighScoreTable {
 public:
  // The views of Fetch.
  enum View { kLocal = 0, kDaily = 1, kWeekly = 2, kMonthly = 3, kAllTime = 4 };
  static constexpr int kRowsPerPage = 10;
  static constexpr int kMaxPages = 10;
  // How many scores an online view asks for.
  static constexpr int32_t kOnlineCount = 100;

  explicit HighScoreTable(GameHost* host = nullptr) : app(host) {}

  // Replaces entries with the local table of that entry name ("saved/
  // highscores.xml").  A missing table is made empty first; a table that
  // cannot be read is moved aside and an empty one begins.  False, with
  // entries unchanged, when there is no table to read: the container has no
  // such entry, or a damaged table could not be moved aside.
  bool Load(const std::string& path);
  // Writes entries as the local table; false when nothing was written (the
  // old table is then as it was).
  bool Save(const std::string& path);
  // Fills entries for a view; true only when an online view was fetched.
  // Otherwise (the local view, or any online failure) entries is the local
  // table.
  bool Fetch(int view);
  // Appends a finished game's score, dated today (UTC), to the local table,
  // saves it, and sends it to the score service; an online failure is dropped.
  void Report(const std::string& name, int score);
  // Reads the service's settings from that data file; settings it does not
  // name are left as they were.  Always true.
  bool ReadServiceSettings(const std::string& file);

  // Sorts the first count entries into descending order of score (among equal
  // scores the later one first), then reverses the whole list.
  static void SortByScore(std::vector<HighScoreEntry>& list, size_t count);
  // Ranks from .. to-1 of the table sorted by score; entries stays in source
  // order.
  std::vector<HighScoreEntry> Slice(size_t from, size_t to) const;
  // Pages of ten rows, at most ten (only the first 100 ranks are shown).
  int PageCount() const;
  // The last page, of 0 .. PageCount() inclusive, that shows lastReported; 0
  // when none does or nothing has been reported.
  int PageOfLastReported() const;

  // The score of this table's last Report.
  std::optional<HighScoreEntry> lastReported;
  GameHost* app = nullptr;
  std::vector<HighScoreEntry> entries;
  OnlineScoreSettings settings;

 private:
  enum class TableState { Missing, Unreadable, NoEntry, Read };

  std::string TableFilePath(const std::string& path) const;
  TableState ReadTable(const std::string& path, std::vector<HighScoreEntry>& read) const;
  bool WriteTable(const std::string& path, const std::vector<HighScoreEntry>& list);
  bool FetchOnline(int view);
  void ReportOnline(const std::string& name, int score);

  // Set when a damaged table could not be moved aside: it is never written
  // over.
  bool tableKept_ = false;
};
