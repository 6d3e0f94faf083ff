// `desk data`: the layouts list, CSV dump and load of data files through
// their layouts, and the engine's integrity check.
#include "tools/data/data_command.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>

#include "lib/records/errors.h"
#include "lib/records/layout.h"
#include "lib/records/record_layer.h"
#include "lib/records/record_set.h"
#include "services/recfile/bulk_load.h"
#include "services/recfile/wal.h"
#include "tools/data/csv.h"
#include "tools/data/data_root.h"
#include "tools/data/dump_rows.h"
#include "tools/data/field_text.h"
#include "tools/data/load_rows.h"
#include "tools/data/record_rows.h"

namespace desk::tools {
namespace {

using records::Layout;

constexpr const char* kUsage =
    "usage: desk data layouts | dump FILE [--layout NAME] | load FILE --layout NAME "
    "[--create BLOCKS] | check FILE   (each with [--data DIR])";

struct Options {
  std::string subcommand;
  std::vector<std::string> files;
  std::string data_dir = "./data";
  std::string layout;
  bool create = false;
  long long create_blocks = 0;
};

// Options may stand anywhere after the subcommand, as "--opt VALUE" or "--opt=VALUE".
bool parse_options(const std::vector<std::string>& args, Options* o, std::string* error) {
  if (args.empty()) {
    *error = kUsage;
    return false;
  }
  o->subcommand = args[0];
  for (size_t i = 1; i < args.size(); ++i) {
    std::string a = args[i];
    if (a.rfind("--", 0) != 0) {
      o->files.push_back(a);
      continue;
    }
    std::string value;
    bool has_value = false;
    if (size_t eq = a.find('='); eq != std::string::npos) {
      value = a.substr(eq + 1);
      a = a.substr(0, eq);
      has_value = true;
    }
    if (a != "--data" && a != "--layout" && a != "--create") {
      *error = "unknown option " + a;
      return false;
    }
    if (!has_value) {
      if (i + 1 >= args.size()) {
        *error = "option " + a + " needs a value";
        return false;
      }
      value = args[++i];
    }
    if (a == "--data") {
      o->data_dir = value;
    } else if (a == "--layout") {
      o->layout = value;
    } else {
      bool digits = !value.empty() && value.size() <= 9 &&
                    std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); });
      if (!digits || std::stoll(value) < 1) {
        *error = "--create needs a number of blocks, not \"" + value + "\"";
        return false;
      }
      o->create = true;
      o->create_blocks = std::stoll(value);
    }
  }
  return true;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// "C:\SUB\ARMST001.D01" -> base "ARMST001.D01".
std::string base_name_of(const std::string& dos_name) {
  size_t cut = dos_name.find_last_of("\\/:");
  return upper(cut == std::string::npos ? dos_name : dos_name.substr(cut + 1));
}

// Layouts whose file stem names this file: the base name before the dot,
// or that with a three-digit generation or infix after the stem.
std::vector<const Layout*> layouts_of_file(const std::string& dos_name) {
  std::string base = base_name_of(dos_name);
  std::string stem = base.substr(0, base.find('.'));
  std::vector<const Layout*> out;
  for (const Layout* l : records::all_layouts()) {
    std::string s(l->file_stem);
    bool match = stem == s || base == s;  // "KTEN8.$$$" names the whole file
    if (!match && stem.size() == s.size() + 3 && stem.compare(0, s.size(), s) == 0)
      match = std::all_of(stem.begin() + static_cast<long>(s.size()), stem.end(),
                          [](unsigned char c) { return std::isdigit(c); });
    if (match) out.push_back(l);
  }
  return out;
}

const Layout* choose_layout(const Options& o, const std::string& file, std::string* error) {
  if (!o.layout.empty()) {
    const Layout* l = records::find_layout(o.layout);
    if (!l) *error = "no layout named " + o.layout + " (see: desk data layouts)";
    return l;
  }
  std::vector<const Layout*> found = layouts_of_file(file);
  if (found.size() == 1) return found[0];
  if (found.empty()) {
    *error = "no layout for " + file + "; name one with --layout";
  } else {
    *error = file + " holds several record kinds; name one with --layout:";
    for (const Layout* l : found) *error += " " + std::string(l->name);
  }
  return nullptr;
}

// Title kept in a created file's control block.
std::string title_for(const std::string& dos_name) {
  std::string base = base_name_of(dos_name);
  if (base.rfind("COMPANY.D", 0) == 0) return "COMPANY FILE FOR " + base.substr(9);
  return base;
}

std::string status_text(int st, const std::string& message) {
  if (st == recfile::kFull) return "FILE FULL";
  std::string m = "STATUS " + std::to_string(st);
  if (!message.empty()) m += ": " + message;
  return m;
}
std::string status_text(int st, recfile::RecordFileService& rf) { return status_text(st, rf.last_message()); }

constexpr size_t kToolCacheBytes = 16u << 20;

// An open data file in slot 1 of a private chain context.
class OpenFile {
 public:
  OpenFile(DataRoot& root) : rf_(root.env(), root.resolver()), layer_(ctx_, rf_) {
    // The tool streams through files: a small page cache keeps its memory
    // the same whatever the file's size.
    rf_.set_cache_bytes(kToolCacheBytes);
    layer_.trap_errors = false;
    records::set_standard_money_form(ctx_);
  }
  ~OpenFile() {
    if (opened_) layer_.close_all_files();
  }

  bool open(const std::string& name, const Layout& layout, std::string* error) {
    layer_.initialise();
    layer_.describe_file(name, title_for(name), layout.record_length);
    if (layer_.open_files() != records::OpenOutcome::kOpened) {
      *error = layer_.status == recfile::kFilesMissing ? name + ": FILE NOT FOUND"
                                                       : name + ": " + status_text(layer_.status, rf_);
      return false;
    }
    opened_ = true;
    keyed_ = !layout.keys.empty();
    if (keyed_) {
      ctx_.index_numbers[1] = 1;
      layer_.key_length = 0;
      if (layer_.open_keyed_file() != records::OpenOutcome::kOpened) {
        *error = name + ": " + status_text(layer_.status, rf_);
        return false;
      }
    }
    return true;
  }

  recfile::RecordFileService& rf() { return rf_; }
  records::RecordLayer& layer() { return layer_; }
  chain::ChainContext& ctx() { return ctx_; }
  int16_t handle() const { return ctx_.file_handles[1]; }
  bool keyed() const { return keyed_; }

 private:
  chain::ChainContext ctx_;
  recfile::RecordFileService rf_;
  records::RecordLayer layer_;
  bool opened_ = false;
  bool keyed_ = false;
};

int cmd_layouts(std::ostream& out) {
  size_t w = 0, sw = 0;
  for (const Layout* l : records::all_layouts()) {
    w = std::max(w, l->name.size());
    sw = std::max(sw, l->file_stem.size());
  }
  for (const Layout* l : records::all_layouts()) {
    std::string name(l->name), stem(l->file_stem);
    name.resize(w, ' ');
    stem.resize(sw, ' ');
    std::string kind = l->kind_position > 0 ? std::string(l->kind_value) : "-";
    out << name << ' ' << stem << ' ' << kind << '\n';
  }
  return 0;
}

// FILE must name a file under the data root.
bool under_root(DataRoot& root, const std::string& file, const char* sub, std::ostream& err) {
  if (!root.host_path(file).empty()) return true;
  err << "desk data " << sub << ": " << file << ": not a file name under the data root\n";
  return false;
}

int cmd_dump(DataRoot& root, const Options& o, std::ostream& out, std::ostream& err) {
  if (o.files.size() != 1) {
    err << kUsage << '\n';
    return 1;
  }
  const std::string& file = o.files[0];
  if (!under_root(root, file, "dump", err)) return 1;
  std::string error;
  const Layout* layout = choose_layout(o, file, &error);
  OpenFile f(root);
  if (!layout || !f.open(file, *layout, &error)) {
    err << "desk data dump: " << error << '\n';
    return 1;
  }
  records::RecordLayer& layer = f.layer();
  chain::ChainContext& ctx = f.ctx();
  records::MoneyForm form = records::money_form(ctx);

  const bool numbered = has_record_number_column(*layout);
  const RecordRows rows(*layout, form, numbered);
  {
    std::vector<std::string> names;
    if (numbered) names.emplace_back(kRecordNumberColumn);
    for (const records::FieldDef& fd : layout->fields) names.emplace_back(fd.name);
    std::string head;
    append_csv_row(head, names);
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
  }
  // The rows are formed beside the walk; the walk's own fault ends the
  // dump after the rows before it.
  DumpRows dump(*layout, rows, out, err);
  auto walk_fault = [&](const std::string& message) {
    dump.finish();
    err << "desk data dump: " << file << ": " << message << '\n';
    return 1;
  };

  if (f.keyed() && layout->first_record == 0) {
    // Every record once, in the order of index 1 (several keys of one record
    // in that index give one row): the record numbers already written.
    // Rows come 128 at a time, in read transactions of 64 calls, which pay
    // for the locks once and still let other terminals write in between.
    records::RecordSet seen;
    recfile::RecordFileService& rf = f.rf();
    const int16_t h = f.handle();
    int16_t rst = 0, st = 0;
    for (long calls = 0;; ++calls) {
      if (calls % 64 == 0) {
        if (calls > 0) rf.read_end(rst);
        rf.read_begin(rst);
      }
      // Read straight into the batch the rows are formed from.
      recfile::KeyRecords& batch = dump.batch();
      rf.rf_read_next(h, 1, 128, batch, st);
      if (st != 0) batch.clear();
      if (st == recfile::kEndForward) break;
      if (st != 0) {
        int32_t at = 0;
        rf.rf_position(h, at);
        return walk_fault("record " + std::to_string(at) + ": " + status_text(st, rf));
      }
      for (int i = 0; i < batch.count; ++i) {
        int32_t rn = std::max(batch.record_number(i), 0);
        batch.numbers[static_cast<size_t>(i)] = rn;
        if (seen.contains(rn)) dump.skip(i);
        seen.add(rn);
      }
      dump.batch_read();
    }
    rf.read_end(rst);
  } else {
    // Direct records from the first on, or the layout's fixed numbers (a
    // direct file's range, a keyed file's control block), as far as the
    // file reaches.
    layer.direct_length = layout->record_length;
    const int32_t first = layout->first_record > 0 ? layout->first_record : 1;
    const int32_t last = layout->first_record > 0 ? layout->last_record : INT32_MAX;
    for (int32_t n = first; n <= last; ++n) {
      layer.direct_numbers[1] = n;
      layer.direct_read();
      if (layer.status == recfile::kNoRecord) break;
      if (layer.status != 0) return walk_fault(status_text(layer.status, f.rf()));
      dump.add(ctx.record_texts[1], n);
    }
  }
  dump.finish();
  return 0;
}

// Writes rows into an open file. A keyed file's first key must be new (in
// the file, and in the load).
class RowWriter {
 public:
  RowWriter(OpenFile& f, const Layout& layout) : f_(f), layout_(layout) {
    if (!f.keyed() && layout.first_record == 0) {
      // Direct files: the rows go after the records already there.
      f.layer().direct_length = layout.record_length;
      for (;; ++direct_next_) {
        f.layer().direct_numbers[1] = direct_next_;
        f.layer().direct_read();
        if (f.layer().status != 0) break;
      }
    }
  }

  bool put(const RowView& row, std::string* error) {
    recfile::RecordFileService& rf = f_.rf();
    auto where = [&] { return "line " + std::to_string(row.line) + ": "; };
    int16_t st = 0;
    if (!f_.keyed()) {
      int32_t rn = layout_.first_record > 0 ? row.record_number : direct_next_++;
      record_.assign(row.record);
      rf.rf_write_direct(f_.handle(), rn, static_cast<int16_t>(layout_.record_length), record_, st);
      if (st != 0) *error = where() + status_text(st, rf);
      return st == 0;
    }
    int32_t rn = 0;
    for (size_t ix = 0; ix < row.keys.size(); ++ix) {
      std::string& key = key_;
      key.assign(row.keys[ix]);
      int16_t kl = static_cast<int16_t>(key.size());
      key.resize(recfile::kKeyWidth, ' ');
      if (ix == 0) {
        probe_.assign(key);
        int32_t at = 0;
        rf.rf_find_equal(f_.handle(), 1, kl, probe_, at, st);
        if (st == 0 && !layout_.shared_primary_keys) {
          *error = where() + "key \"" + std::string(row.keys[0]) + "\" is in the file already (or given twice)";
          return false;
        }
        record_.assign(row.record);
        rf.rf_add_record(f_.handle(), 1, kl, key, rn, record_, st);
      } else {
        rf.rf_add_key(f_.handle(), static_cast<int16_t>(ix + 1), kl, key, rn, st);
      }
      if (st != 0) {
        *error = where() + status_text(st, rf);
        return false;
      }
    }
    return true;
  }

 private:
  OpenFile& f_;
  const Layout& layout_;
  int32_t direct_next_ = 1;
  std::string key_, probe_, record_;  // reused from row to row
};

// The temporary name a new file is loaded under: "ARMST001.D01" ->
// "ARMST001.$01", beside it.
std::string temporary_name(const std::string& dos_name) {
  size_t dot = dos_name.find_last_of('.');
  size_t cut = dos_name.find_last_of("\\/:");
  if (dot == std::string::npos || (cut != std::string::npos && dot < cut)) return dos_name + ".$LD";
  std::string ext = dos_name.substr(dot + 1);
  return dos_name.substr(0, dot + 1) + "$" + (ext.size() > 2 ? ext.substr(ext.size() - 2) : ext);
}

// Loads the rows into a keyed file just made (under its temporary name),
// filling its pages in one pass. A row is refused as the record-by-record
// load refuses it: the first row whose first key an earlier row has, else
// the first row that is malformed or does not fit.
bool bulk_load(DataRoot& root, const Layout& layout, const std::string& host, std::istream& in,
               size_t* loaded, std::string* error) {
  // Key runs of 2 MB, two at a time (one filling while the one before is
  // sorted): the load keeps the same memory whatever its size.
  recfile::BulkLoad bulk(root.env(), host, static_cast<int>(layout.keys.size()), 2u << 20);
  int16_t st = bulk.open(static_cast<uint16_t>(layout.record_length));
  if (st != 0) {
    *error = status_text(st, bulk.message());
    return false;
  }
  // Line of each row: rows follow one line after another except where
  // blank lines come between, so only those breaks are kept.
  std::vector<std::pair<int64_t, int>> breaks;  // (row, line) where the run of lines starts anew
  int last_line = 0;
  std::vector<std::string> keys(layout.keys.size());
  std::string refused_key;  // padded first key of the row that did not fit
  int refused_line = 0;
  auto take = [&](const RowView& row, std::string* why) {
    for (size_t ix = 0; ix < keys.size(); ++ix) {
      if (row.keys[ix].size() > static_cast<size_t>(recfile::kKeyWidth)) {
        *why = "line " + std::to_string(row.line) + ": " + status_text(recfile::kKeyTooLong, "");
        return false;
      }
      keys[ix].assign(row.keys[ix]);
      keys[ix].resize(recfile::kKeyWidth, ' ');
    }
    int16_t s = bulk.add(row.record, keys.data());
    if (s != 0) {
      *why = "line " + std::to_string(row.line) + ": " + status_text(s, bulk.message());
      refused_key = keys[0];
      refused_line = row.line;
      return false;
    }
    if (row.line != last_line + 1) breaks.emplace_back(bulk.records() - 1, row.line);
    last_line = row.line;
    return true;
  };
  bool ok = read_rows(layout, in, take, error);
  const bool unique = !layout.shared_primary_keys;
  std::string key;
  int64_t repeat = -1;
  if (!ok && unique) {
    // A refused row stops the load; an earlier row with a repeated key
    // would have stopped it first.
    repeat = bulk.first_repeat(refused_line ? &refused_key : nullptr, &key, &st);
  } else if (ok) {
    st = bulk.finish(unique ? &repeat : nullptr, &key);
  }
  if (st != 0) {
    *error = status_text(st, bulk.message());
    return false;
  }
  if (repeat >= 0) {
    int line = refused_line;
    if (repeat < bulk.records()) {
      auto after = std::upper_bound(breaks.begin(), breaks.end(), std::make_pair(repeat, INT32_MAX));
      --after;
      line = after->second + static_cast<int>(repeat - after->first);
    }
    key.resize(static_cast<size_t>(layout.key_length(1)));
    *error = "line " + std::to_string(line) + ": key \"" + key + "\" is in the file already (or given twice)";
    return false;
  }
  if (!ok) return false;
  *loaded = static_cast<size_t>(bulk.records());
  return true;
}

int cmd_load(DataRoot& root, const Options& o, std::istream& in, std::ostream& out,
             std::ostream& err) {
  if (o.files.size() != 1 || o.layout.empty()) {
    err << kUsage << '\n';
    return 1;
  }
  // Reading is not to flush the output before every character.
  in.tie(nullptr);
  const std::string& file = o.files[0];
  std::string error;
  const Layout* layout = choose_layout(o, file, &error);
  if (!layout) {
    err << "desk data load: " << error << '\n';
    return 1;
  }
  // Rows of one layout never go into another file's records.
  std::vector<const Layout*> mine = layouts_of_file(file);
  if (std::find(mine.begin(), mine.end(), layout) == mine.end()) {
    err << "desk data load: layout " << layout->name << " is not a record of " << file;
    if (!mine.empty()) {
      err << " (its layouts:";
      for (const Layout* l : mine) err << ' ' << l->name;
      err << ')';
    }
    err << "; nothing loaded\n";
    return 1;
  }
  if (!under_root(root, file, "load", err)) return 1;
  std::string host = root.host_path(file);
  if (o.create && layout->control_block) {
    err << "desk data load: " << layout->name
        << " is the control block of a keyed file; load the file's records first\n";
    return 1;
  }
  auto fail = [&](const std::string& message) {
    err << "desk data load: " << message << "; nothing loaded\n";
    return 1;
  };
  size_t loaded = 0;
  if (o.create) {
    // A new file is loaded under a temporary name as the rows come, in
    // groups of bounded size, and renamed into place at the end: all or
    // nothing, without holding the input or the file in memory.
    if (root.env().exists(host)) {
      err << "desk data load: " << file << " exists; --create makes new files only\n";
      return 1;
    }
    const std::string tmp = temporary_name(file);
    const std::string tmp_host = root.host_path(tmp);
    if (tmp_host.empty()) return fail(file + ": no temporary name beside it");
    if (root.env().exists(tmp_host)) return fail(tmp + " exists: another load is making " + file);
    {
      recfile::RecordFileService maker(root.env(), root.resolver());
      int16_t st = 0;
      if (layout->keys.empty())
        maker.rf_create_direct(tmp, st);
      else
        maker.rf_create(tmp, title_for(file).substr(0, 22), 128, static_cast<int32_t>(o.create_blocks),
                        title_for(file), st);
      if (st != 0) {
        err << "desk data load: cannot create " << file << ": " << status_text(st, maker) << '\n';
        root.env().remove(tmp_host);
        return 1;
      }
    }
    bool ok = false;
    if (!layout->keys.empty()) {
      ok = bulk_load(root, *layout, tmp_host, in, &loaded, &error);
    } else {
      OpenFile f(root);
      if (!f.open(tmp, *layout, &error)) {
        error = file + ": " + error;
      } else {
        recfile::RecordFileService& rf = f.rf();
        RowWriter writer(f, *layout);
        constexpr size_t kRowsPerGroup = 20000;
        int16_t st = 0;
        auto take = [&](const RowView& row, std::string* why) {
          if (loaded % kRowsPerGroup == 0) {
            if (loaded > 0) rf.group_commit(st);
            if (st == 0) rf.group_begin(st);
            if (st != 0) {
              *why = status_text(st, rf);
              return false;
            }
          }
          ++loaded;
          return writer.put(row, why);
        };
        ok = read_rows(*layout, in, take, &error);
        if (ok && rf.in_group()) {
          rf.group_commit(st);
          if (st != 0) ok = false, error = status_text(st, rf);
        }
        if (!ok && rf.in_group()) rf.group_rollback(st);
      }
    }
    if (ok) {
      dos::IoStatus s = root.env().rename(tmp_host, host);
      if (s.ok()) s = root.env().sync_directory(recfile::parent_directory(host));
      if (!s.ok()) ok = false, error = file + ": " + s.message;
    }
    if (!ok) {
      root.env().remove(tmp_host);
      return fail(error);
    }
  } else {
    // Into an existing file: every row is checked before anything is
    // written, then all go in one group, so a failure leaves none of them.
    std::vector<LoadRow> rows;
    auto keep = [&](const RowView& row, std::string*) {
      rows.push_back(row.copy());
      return true;
    };
    if (!read_rows(*layout, in, keep, &error)) return fail(error);
    OpenFile f(root);
    if (!f.open(file, *layout, &error)) return fail(error);
    recfile::RecordFileService& rf = f.rf();
    int16_t st = 0;
    rf.group_begin(st);
    if (st != 0) return fail(status_text(st, rf));
    RowWriter writer(f, *layout);
    bool ok = true;
    for (size_t i = 0; ok && i < rows.size(); ++i) ok = writer.put(RowView(rows[i]), &error);
    if (ok) {
      rf.group_commit(st);
      if (st != 0) ok = false, error = status_text(st, rf);
    } else {
      rf.group_rollback(st);
    }
    if (!ok) return fail(error);
    loaded = rows.size();
  }
  out << loaded << " records loaded into " << file << '\n';
  return 0;
}

int cmd_check(DataRoot& root, const Options& o, std::ostream& out, std::ostream& err) {
  if (o.files.size() != 1) {
    err << kUsage << '\n';
    return 1;
  }
  const std::string& file = o.files[0];
  if (!under_root(root, file, "check", err)) return 1;
  recfile::RecordFileService rf(root.env(), root.resolver());
  int16_t st = 0;
  rf.rf_init(st);
  recfile::CheckReport report = rf.check_file(file);
  for (const std::string& fault : report.faults) out << file << ": " << fault << '\n';
  if (report.status != 0 || !report.faults.empty()) {
    err << "desk data check: " << file << ": " << report.faults.size() << " faults"
        << (report.status != 0 ? ", " + status_text(report.status, rf) : std::string()) << '\n';
    return 1;
  }
  out << file << ": OK, " << report.records << " records";
  for (int ix = 0; ix < recfile::kMaxIndexes; ++ix)
    if (report.keys[ix] > 0) out << ", index " << ix + 1 << ": " << report.keys[ix] << " keys";
  out << '\n';
  return 0;
}

// A file given as a host path inside the data root ("data/SITSF.D01",
// "./data/SUB/X.D01", an absolute path) becomes its name under the root;
// any other text is taken as the DOS name it is.
std::string name_in_root(const std::string& data_dir, const std::string& file) {
  namespace fs = std::filesystem;
  if (file.find('/') == std::string::npos) return file;
  std::error_code ec;
  const fs::path root = fs::absolute(data_dir, ec).lexically_normal();
  const fs::path path = fs::absolute(file, ec).lexically_normal();
  if (ec) return file;
  const fs::path rel = path.lexically_relative(root);
  if (rel.empty() || *rel.begin() == "..") return file;
  return rel.generic_string();
}

}  // namespace

int run_data_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     std::istream& in) {
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
    out << kUsage << '\n';
    return 0;
  }
  Options o;
  std::string error;
  if (!parse_options(args, &o, &error)) {
    err << "desk data: " << error << '\n';
    if (error != kUsage) err << kUsage << '\n';
    return 1;
  }
  if (o.subcommand == "layouts") {
    if (!o.files.empty()) {
      err << kUsage << '\n';
      return 1;
    }
    return cmd_layouts(out);
  }
  if (o.subcommand != "dump" && o.subcommand != "load" && o.subcommand != "check") {
    err << "desk data: unknown subcommand " << o.subcommand << '\n' << kUsage << '\n';
    return 1;
  }
  for (std::string& f : o.files) f = name_in_root(o.data_dir, f);
  // Only a load may need to make the data root.
  std::unique_ptr<DataRoot> root =
      open_data_root(*dos::posix_env(), o.data_dir, &error, o.subcommand == "load");
  if (!root) {
    err << "desk data: " << error << '\n';
    return 1;
  }
  try {
    if (o.subcommand == "dump") return cmd_dump(*root, o, out, err);
    if (o.subcommand == "load") return cmd_load(*root, o, in, out, err);
    return cmd_check(*root, o, out, err);
  } catch (const std::exception& e) {
    err << "desk data " << o.subcommand << ": " << e.what() << '\n';
    return 1;
  }
}

}  // namespace desk::tools
