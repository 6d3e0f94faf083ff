// What every module's demo-data function gets: the data root, the record
// layer over a fresh chain context for company "01", and helpers to create
// files and add records through the layouts. Header only, so that program
// libraries can supply their demo functions without linking the tools.
#pragma once

#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "lib/chain/context/chain_context.h"
#include "lib/records/company_file.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/number_fields.h"
#include "lib/records/record_layer.h"
#include "services/recfile/recfile.h"

namespace desk::demo {

// A demo step that cannot go on (the demo command reports it and stops).
class DemoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct DemoContext {
  dos::Env& env;
  std::string data_root;                 // host directory of C:
  recfile::RecordFileService& service;   // names are DOS names under the data root
  chain::ChainContext& ctx;              // company_code "01", run date, money form
  records::RecordLayer& layer;           // trap_errors on: failures throw
  std::ostream& log;                     // one line per file made

  const std::string& company() const { return ctx.company_code; }
  records::MoneyForm money() const { return records::money_form(ctx); }

  // Creates (or replaces) a keyed file of `blocks` 128-byte blocks.
  void create_keyed_file(const std::string& name, const std::string& title, int blocks) {
    int16_t st = 0;
    service.rf_create(name, title.substr(0, 22), 128, blocks, title, st);
    if (st != 0) throw DemoError("CANNOT CREATE " + name + ": STATUS " + std::to_string(st));
    log << "created " << name << '\n';
  }
  // Creates (or replaces) an empty direct file.
  void create_direct_file(const std::string& name) {
    int16_t st = 0;
    service.rf_create_direct(name, st);
    if (st != 0) throw DemoError("CANNOT CREATE " + name + ": STATUS " + std::to_string(st));
    log << "created " << name << '\n';
  }

  // Opens `name` as slot 1 alone for keyed access (closing whatever the
  // layer had open): then add_record() adds records of a layout to it.
  void open_keyed(const std::string& name, const std::string& title, int record_length) {
    layer.close_all_files();
    layer.file_slot = 1;
    layer.describe_file(name, title, record_length);
    if (layer.open_files() != records::OpenOutcome::kOpened)
      throw DemoError("CANNOT OPEN " + name + ": STATUS " + std::to_string(layer.status));
    ctx.index_numbers[1] = 1;
    layer.key_length = 0;
    if (layer.open_keyed_file() != records::OpenOutcome::kOpened)
      throw DemoError(layer.error_in_message());
  }
  // Adds a record of `layout` to the file open in slot 1 with every key the
  // layout declares. Throws when the file is full.
  void add_record(const records::Layout& layout, const std::string& record) {
    layer.file_slot = 1;
    // A 121 leaves status 0 with file_full set: clear the flag first so
    // that it tells this add's outcome.
    for (size_t ix = 1; ix <= layout.keys.size(); ++ix) {
      ctx.file_full[1] = 0;
      ctx.index_numbers[1] = static_cast<int16_t>(ix);
      layer.key_length = layout.key_length(static_cast<int>(ix));
      ctx.key_texts[1] = records::build_key(layout, record, static_cast<int>(ix));
      if (ix == 1) {
        ctx.record_texts[1] = record;
        layer.add_record();
      } else {
        layer.add_key();
      }
      if (layer.record_numbers[1] == 0 || ctx.file_full[1] != 0)
        throw DemoError("FILE FULL: " + ctx.file_names[1]);
    }
    ctx.index_numbers[1] = 1;
  }
  void close_files() { layer.close_all_files(); }

  // Adds a module's set-up record to the company file and sets the module's
  // installation flag in the header ("Y" at flag_field, e.g. "ar_installed").
  void add_setup_record(const records::Layout& layout, const std::string& record,
                        std::string_view flag_field) {
    open_company_file();
    add_record(layout, record);
    close_files();
    if (!flag_field.empty()) set_module_flag(flag_field);
  }
  // Sets a module's installation flag in the company header to "Y".
  void set_module_flag(std::string_view flag_field) {
    open_company_file();
    records::CompanyRecord header = records::read_company_header(layer);
    if (!header.found) throw DemoError(header.message);
    std::string rec = header.record;
    records::set_text(rec, records::company_header, flag_field, "Y");
    ctx.record_texts[1] = rec;
    layer.write_record();
    close_files();
  }
  void open_company_file() {
    open_keyed("COMPANY.D" + company(), "COMPANY FILE FOR " + company(),
               records::kCompanyRecordLength);
  }
};

// One module's demo data.
using DemoFunction = void (*)(DemoContext&);
struct DemoStep {
  const char* module;  // "company", "ar", ...
  DemoFunction run;
};

// Every module's demo step, in order (demo_all.cc); the company file first.
const std::vector<DemoStep>& all_demo_steps();

}  // namespace desk::demo
