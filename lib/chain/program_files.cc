// Opening a program's file table: the company file alone first (its set-up
// record names the other files), then every file in slot order.
#include "lib/chain/program_files.h"

#include "lib/chain/program.h"
#include "lib/records/company_file.h"
#include "lib/records/errors.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/record_layer.h"
#include "lib/screen/ui.h"
#include "services/recfile/recfile.h"
#include "services/screen/screen_service.h"

namespace desk::chain {
namespace {

// Turns declared file specs into open record-layer slots with bound handles. open() works in two
// passes: the company file alone gives the header and the set-up fields from which names are
// built, then it is closed and opened again in one batch with the declared files. Entries carry
// the results, and a handle whose slot is 0 marks a file that is not open. Missing or unopenable
// files end in a message and EndOfProgram, while running out of slots raises a RecordStatusError.
// open_more() and close() use the session that open() stored, so open() must run first.
constexpr int kCompanyKeyLength = 2;

std::string replace_all(std::string text, std::string_view what, std::string_view with) {
  // The search resumes after the inserted text, so a replacement that itself contains the searched
  // text is not expanded again and the loop ends.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

}  // namespace

void file_open_failure_exit(ChainContext& c, ui::Ui& ui, int slot) {
  // A slot outside 1 to kFileSlots - 1 gives an empty name instead of an out-of-range read; the
  // first message line is then just the suffix.
  const std::string name = slot >= 1 && slot < kFileSlots ? c.file_names[slot] : std::string();
  ui.show_three_line_message(name + c.msg_file_suffix, c.msg_file_line2, c.msg_prompt_line);
  throw EndOfProgram{};
}

ProgramFiles::ProgramFiles(std::string module_code)
    : module_(std::move(module_code)), company_(nullptr, 1, kCompanyKeyLength) {
  company_spec_.stem = "COMPANY";
  company_spec_.naming = Naming::kCompany;
  company_spec_.title = "COMPANY FILE FOR {CO}";
  company_spec_.record_length = records::kCompanyRecordLength;
  company_spec_.key_length = kCompanyKeyLength;
}

records::FileHandle& ProgramFiles::declare(FileSpec spec) {
  // The handle takes its values from the spec before the spec is moved into the entry below.
  records::FileHandle handle(spec.layout, spec.index, spec.key_length);
  // entries_ is a deque because push_back leaves references to its existing elements valid. The
  // handle references kept by the program therefore survive later declare() and open_more() calls.
  entries_.push_back(Entry{std::move(spec), handle, "", "", false});
  return entries_.back().handle;
}

// Entries are matched by the handle's address, so a copy of a handle finds nothing; callers must
// pass the reference that declare() or open_more() returned.
ProgramFiles::Entry* ProgramFiles::entry_of(const records::FileHandle& file) {
  for (Entry& e : entries_)
    if (&e.handle == &file) return &e;
  return nullptr;
}

const ProgramFiles::Entry* ProgramFiles::entry_of(const records::FileHandle& file) const {
  for (const Entry& e : entries_)
    if (&e.handle == &file) return &e;
  return nullptr;
}

std::string ProgramFiles::name_of(const records::FileHandle& file) const {
  if (&file == &company_) return "COMPANY.D" + session_->context.company_code;
  const Entry* e = entry_of(file);
  return e ? e->name : std::string();
}

std::string ProgramFiles::title_of(const records::FileHandle& file) const {
  if (&file == &company_) return "COMPANY FILE FOR " + session_->context.company_code;
  const Entry* e = entry_of(file);
  return e ? e->title : std::string();
}

bool ProgramFiles::was_empty(const records::FileHandle& file) const {
  const Entry* e = entry_of(file);
  return e != nullptr && e->empty;
}

// Reads setup_, so the set-up record must be loaded first. For company 01, a kCompany stem "X"
// becomes "X.D01" and the title "TAX FILE FOR {CO}" becomes "TAX FILE FOR 01".
void ProgramFiles::name_entry(Entry& e) const {
  const std::string& cc = session_->context.company_code;
  const FileSpec& s = e.spec;
  switch (s.naming) {
    case Naming::kModule: e.name = setup_.file_name(s.stem, cc); break;
    case Naming::kGeneration:
      e.name = setup_.generation_file_name(s.stem, cc, s.generation_offset);
      break;
    case Naming::kCompany: e.name = s.stem + ".D" + cc; break;
    case Naming::kByName: e.name = s.stem; break;
  }
  std::string generation = setup_.generation_text(s.generation_offset);
  while (!generation.empty() && generation.back() == ' ') generation.pop_back();
  e.title = replace_all(replace_all(s.title, "{CO}", cc), "{GEN}", generation);
}

void ProgramFiles::fail(const std::string& message) {
  ui_->show_message_and_wait(message);
  throw EndOfProgram{};
}

void ProgramFiles::fail_exit(int slot) { file_open_failure_exit(session_->context, *ui_, slot); }

void ProgramFiles::open(Session& session, ui::Ui& ui) {
  session_ = &session;
  ui_ = &ui;
  records::RecordLayer& layer = session.records;
  ChainContext& c = session.context;

  open_company_alone();
  read_company_records();
  // Frees slot 1 again, so that the batch below can describe and open the company file together
  // with the others.
  layer.close_all_files();

  // Every file, in slot order: names from the set-up record; optional files
  // that do not exist take no slot.
  layer.file_slot = 1;
  layer.describe_company_file(company_spec_.record_length);
  int slot = 1;
  for (Entry& e : entries_) {
    // Dropping an earlier binding leaves slot 0 on an optional file that is skipped below; the
    // later loops rely on that to pass over it.
    e.handle.unbind();
    name_entry(e);
    if (e.spec.optional) {
      int16_t rc = 0;
      session.screen.file_exists(e.name, rc);
      // Leaves before the slot is counted up, so no gap arises: with three declared files and the
      // second one optional and absent, the first gets slot 2 and the third slot 3.
      if (rc != 0) continue;
    }
    if (++slot >= kFileSlots) throw records::RecordStatusError(recfile::kNoHandles, "OPEN FILES", "");
    layer.file_slot = slot;
    // An explicit length in the spec wins, then the layout's, then the open record buffer length
    // when there is no layout.
    const int length = e.spec.record_length > 0 ? e.spec.record_length
                       : e.spec.layout != nullptr ? e.spec.layout->record_length
                                                  : records::kOpenRecordBufferLength;
    layer.describe_file(e.name, e.title, length);
    // Bound before the batch is opened, so that a failing slot number can be traced back to its
    // entry.
    e.handle.bind(layer, slot);
  }
  const records::OpenOutcome out = layer.open_files();
  if (out != records::OpenOutcome::kOpened) {
    const int failed = layer.file_slot;
    // Stays null for slot 1, which belongs to the company file and has no entry.
    Entry* e = nullptr;
    for (Entry& x : entries_)
      if (failed > 1 && x.handle.slot() == failed) e = &x;
    handle_open_failure(e, failed, out == records::OpenOutcome::kFilesMissing);
  }

  // Keyed access for the company file and every keyed file.
  company_.bind(layer, 1);
  layer.file_slot = 1;
  c.index_numbers[1] = 1;
  layer.key_length = kCompanyKeyLength;
  if (layer.open_keyed_file() != records::OpenOutcome::kOpened) fail(layer.error_in_message());
  for (Entry& e : entries_) {
    if (e.handle.slot() == 0 || e.spec.access != Access::kKeyed) continue;
    open_keyed(e, e.handle.slot());
  }
  // Runs after the keyed opens, so a file that fails there or is wrongly empty is reported before
  // one that is full.
  for (Entry& e : entries_)
    if (e.handle.slot() != 0 && e.spec.needs_room && e.handle.full()) fail_exit(e.handle.slot());
}

// Does not return: each path ends in fail() or fail_exit(), which throw. A null entry means the
// company file's own rules apply.
void ProgramFiles::handle_open_failure(Entry* e, int slot, bool missing) {
  records::RecordLayer& layer = session_->records;
  if (e == nullptr) {
    // The company file itself (or a slot the table does not know).
    if (missing) fail(layer.files_missing_message());
    layer.file_slot = slot >= 1 && slot < kFileSlots ? slot : 1;
    if (company_spec_.if_failed == OpenFailure::kFailureExit) fail_exit(layer.file_slot);
    fail(layer.error_in_message());
  }
  if (missing) {
    // Tested before if_missing, so a file that must hold records gets this message even if its
    // spec asks for the failure exit.
    if (e->spec.must_hold_records) fail(e->title + " NOT FOUND OR EMPTY");
    if (e->spec.if_missing == OpenFailure::kFailureExit) fail_exit(slot);
    fail(layer.files_missing_message());
  }
  if (e->spec.if_failed == OpenFailure::kFailureExit) fail_exit(slot);
  layer.file_slot = slot;
  fail(layer.error_in_message());
}

void ProgramFiles::open_keyed(Entry& e, int slot) {
  records::RecordLayer& layer = session_->records;
  layer.file_slot = slot;
  session_->context.index_numbers[static_cast<size_t>(slot)] = static_cast<int16_t>(e.spec.index);
  // Taken from the handle, not the spec, where 0 stands for the layout's key length.
  layer.key_length = e.handle.key_length();
  if (layer.open_keyed_file() != records::OpenOutcome::kOpened) fail(layer.error_in_message());
  // The keyed open leaves this status on a file without keys. It is saved now for was_empty(), as
  // later layer calls reuse the status field.
  e.empty = layer.status == recfile::kEndBackward;
  if (e.empty && e.spec.must_hold_records) fail(e.title + " NOT FOUND OR EMPTY");
}

void ProgramFiles::open_company_alone() {
  records::RecordLayer& layer = session_->records;
  layer.file_slot = 1;
  layer.describe_company_file(company_spec_.record_length);
  switch (layer.open_files()) {
    case records::OpenOutcome::kOpened: break;
    // No break is needed here or below, because fail() and fail_exit() throw.
    case records::OpenOutcome::kFilesMissing: fail(layer.files_missing_message());
    case records::OpenOutcome::kFailed:
      layer.file_slot = 1;
      if (company_spec_.if_failed == OpenFailure::kFailureExit) fail_exit(1);
      fail(layer.error_in_message());
  }
  company_.bind(layer, 1);
  layer.file_slot = 1;
  session_->context.index_numbers[1] = 1;
  layer.key_length = kCompanyKeyLength;
  if (layer.open_keyed_file() != records::OpenOutcome::kOpened) fail(layer.error_in_message());
}

void ProgramFiles::read_company_records() {
  records::RecordLayer& layer = session_->records;
  records::CompanyRecord header = records::read_company_header(layer);
  if (!header.found) fail(header.message);
  company_header_ = header.record;
  // Pads a short header with spaces, or cuts a long one, to the fixed record length.
  company_header_.resize(records::kCompanyRecordLength, ' ');
  if (module_.empty()) {
    // Without a module code the names are built from a default ModuleSetup, and any set-up from an
    // earlier open() is discarded.
    setup_ = records::ModuleSetup{};
    return;
  }
  std::optional<records::ModuleSetup> s = read_setup(module_);
  if (!s) fail(records::setup_missing_message(module_, session_->context.company_code));
  setup_ = *s;
}

// Returns the parsed fields without touching setup_, so reading another module's record does not
// change how files are named.
std::optional<records::ModuleSetup> ProgramFiles::read_setup(std::string_view module_code) {
  records::CompanyRecord r = records::read_setup_record(session_->records, module_code, "");
  if (!r.found) return std::nullopt;
  return records::parse_module_setup(module_code, r.record);
}

records::FileHandle& ProgramFiles::open_more(FileSpec spec) {
  records::RecordLayer& layer = session_->records;
  ChainContext& c = session_->context;
  // The slot after the last open one: slots are used as a stack, so that
  // closing every file (which stops at the first empty slot) reaches all.
  int slot = 1;
  while (slot < kFileSlots && c.file_handles[static_cast<size_t>(slot)] != 0) ++slot;
  if (slot >= kFileSlots) throw records::RecordStatusError(recfile::kNoHandles, "OPEN FILES", "");
  records::FileHandle handle(spec.layout, spec.index, spec.key_length);
  entries_.push_back(Entry{std::move(spec), handle, "", "", false});
  Entry& e = entries_.back();
  name_entry(e);
  const int length = e.spec.record_length > 0 ? e.spec.record_length
                     : e.spec.layout != nullptr ? e.spec.layout->record_length
                                                : records::kOpenRecordBufferLength;
  if (e.spec.optional) {
    int16_t rc = 0;
    session_->screen.file_exists(e.name, rc);
    // The entry stays in the table with its name and title, but the returned handle is unbound;
    // callers of an optional file must check for slot 0.
    if (rc != 0) return e.handle;
  }
  layer.file_slot = slot;
  layer.describe_file(e.name, e.title, length);
  const records::OpenOutcome out = layer.open_file();
  e.handle.bind(layer, slot);
  if (out != records::OpenOutcome::kOpened)
    handle_open_failure(&e, slot, out == records::OpenOutcome::kFilesMissing);
  if (e.spec.access == Access::kKeyed) open_keyed(e, slot);
  if (e.spec.needs_room && e.handle.full()) fail_exit(slot);
  return e.handle;
}

void ProgramFiles::close(records::FileHandle& file) {
  // Makes closing an unopened or already closed file harmless.
  if (file.slot() == 0) return;
  records::RecordLayer& layer = session_->records;
  const int next = file.slot() + 1;
  // The bound check keeps the last slot from looking past the table. With slots 2 and 3 open,
  // closing 2 throws here before anything is closed; closing 3 and then 2 works.
  if (next < kFileSlots && session_->context.file_handles[static_cast<size_t>(next)] != 0)
    throw records::RecordStatusError(recfile::kBadArgument, "CLOSE FILE OUT OF ORDER",
                                     title_of(file));
  layer.file_slot = file.slot();
  layer.close_file();
  file.unbind();
}

}  // namespace desk::chain
