// A scratch data root in memory for the installation tests: the drive
// layer, a record-file service and a record layer over one Env, a company
// file with its header, and the shipped standard files.
#pragma once

#include <string>

#include "lib/chain/context/chain_context.h"
#include "lib/chain/shipped_files.h"
#include "lib/records/company_file.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/number_fields.h"
#include "lib/records/record_layer.h"
#include "programs/ldin/shipped_files.h"
#include "services/dos/drives.h"
#include "services/recfile/recfile.h"

namespace desk::programs::ldin::testing {

inline constexpr const char* kRoot = "/data";

struct Rig {
  explicit Rig(dos::Env& env)
      : drives(env, kRoot),
        rf(env, [this](const std::string& name) {
          dos::DosPath p;
          return drives.resolve(name, &p).ok() ? p.host : std::string();
        }),
        layer(ctx, rf) {
    ctx.company_code = "02";
    ctx.run_date = "03/15/86";
    records::set_standard_money_form(ctx);
    layer.initialise();
  }

  // The company file with a header record ("N" for every module).
  void make_company(const std::string& code = "02") {
    int16_t st = 0;
    rf.rf_create("COMPANY.D" + code, "COMPANY FILE", 128, 200, "COMPANY FILE FOR " + code, st);
    open("COMPANY.D" + code, records::kCompanyRecordLength);
    std::string co = records::blank_record(records::company_header);
    records::set_text(co, records::company_header, "company_name", "SECOND COMPANY");
    records::set_text(co, records::company_header, "gl_installed", "N");
    add("CO", co);
    layer.close_all_files();
  }
  void ship_standard_files() { chain::install_shipped_files(drives, shipped_files()); }

  void open(const std::string& name, int length) {
    layer.close_all_files();
    layer.file_slot = 1;
    layer.describe_file(name, name, length);
    ctx.index_numbers[1] = 1;
    layer.open_files();
    layer.open_keyed_file();
  }
  void add(const std::string& key, const std::string& record) {
    layer.file_slot = 1;
    layer.key_length = static_cast<int>(key.size());
    ctx.key_texts[1] = key;
    ctx.record_texts[1] = record;
    layer.add_record();
  }
  // Every record of a keyed file in key order ("" for each when it cannot
  // be opened: the vector is then empty).
  std::vector<std::string> records_of(const std::string& name, int length, int key_length) {
    std::vector<std::string> out;
    if (!drives.exists(name)) return out;
    layer.trap_errors = false;
    open(name, length);
    layer.key_length = key_length;
    ctx.key_texts[1] = "";
    layer.find_mode = 1;
    layer.find();
    while (layer.status == 0 || layer.status == recfile::kNextKey) {
      layer.read_record();
      out.push_back(ctx.record_texts[1]);
      layer.find_mode = 2;
      layer.find();
    }
    layer.close_all_files();
    layer.trap_errors = true;
    return out;
  }
  // The company file's record of a key ("" when missing).
  std::string company_record(const std::string& key, const std::string& code = "02") {
    for (const std::string& r : records_of("COMPANY.D" + code, records::kCompanyRecordLength, 2))
      if (r.compare(0, 2, key) == 0) return r;
    return "";
  }

  chain::ChainContext ctx;
  dos::Drives drives;
  recfile::RecordFileService rf;
  records::RecordLayer layer;
};

}  // namespace desk::programs::ldin::testing
