// The table of modules a data backup covers, and the file names built from it.
#include "lib/backup/backup_modules.h"

#include "lib/records/module_setup.h"

namespace desk::backup {

namespace {

// The module's name in messages, from the suite's module list.
std::string_view name_of(std::string_view code) { return records::find_module(code)->name; }

}  // namespace

// Built on the first call and then shared, so pointers into the table stay good until the program
// ends. Each code listed must be known to records::find_module, because name_of uses the result
// without testing it.
const std::vector<BackupModule>& backup_modules() {
  // Row order is the module numbering, so a new module goes where its number belongs. Rows are
  // filled by position: a flag left off a file or pattern takes the false default from its struct.
  static const std::vector<BackupModule> modules = {
      {name_of("GL"), "GL", "gl_installed", 5, true,
       {{"GLMST", true, "CHART OF ACCOUNTS FILE"},
        {"GLTRN", true, "G/L TRANSACTION FILE"},
        {"GLBGT", false, "G/L BUDGET FILE"},
        {"GLDPT", false, "G/L DEPARTMENT FILE"}},
       {{"GL???{g}.D{c}"}, {"GL??T.D{c}"}},
       "G2"},
      {name_of("AP"), "AP", "ap_installed", 6, true,
       {{"APMST", true, "VENDOR MASTER FILE"},
        {"APTRN", true, "A/P TRANSACTION FILE"},
        {"APAUTO", false, "A/P AUTOMATIC TRANSACTIONS"}},
       {{"AP???{g}.D{c}"}, {"APAUTO.D{c}"}, {"APGLT.D{c}", true}},
       ""},
      {name_of("AR"), "AR", "ar_installed", 8, true,
       {{"ARMST", true, "CUSTOMER MASTER FILE"},
        {"ARTRN", true, "A/R TRANSACTION FILE"},
        {"GLAD", false, "G/L ACCOUNTS DISTRIBUTION FILE"},
        {"SITAX", false, "SALES TAX FILE"},
        {"TGLT", false, "TEMPORARY G/L TRANSACTION FILE"},
        {"ARAUTO", false, "A/R AUTOMATIC TRANSACTIONS"},
        {"SITIF", false, "TEMPORARY PRODUCT INVOICE FILE", true},
        {"SITSF", false, "TEMPORARY SERVICE INVOICE FILE", true},
        {"SISVC", false, "SERVICE ITEMS FILE", true}},
       {{"AR???{g}.D{c}"}, {"ARAUTO.D{c}"}, {"SI*.D{c}"}, {"GLAD.D{c}"}, {"TGLT.D{c}"},
        {"ARGLT.D{c}", true}},
       "A1"},
      {name_of("IN"), "IN", "in_installed", 9, true,
       {{"INMST", true, "INVENTORY ITEMS FILE"}},
       {{"INMST{g}.D{c}"}},
       ""},
      {name_of("PR"), "PR", "pr_installed", 10, true,
       {{"PREMP", true, "EMPLOYEE MASTER FILE"},
        {"PRTRN", false, "PAYROLL TRANSACTION FILE"}},
       {{"PR???{g}.D{c}"}, {"PR???.D{c}"}},
       "P2"},
      {name_of("FA"), "FA", "fa_installed", 11, false,
       {{"FAAST", false, "ASSET FILE"}, {"FACLS", false, "CLASS FILE"}},
       {{"FA*.D{c}"}},
       ""},
      {name_of("JC"), "JC", "jc_installed", 12, false,
       {{"JCMAS", true, "JOB MASTER FILE"},
        {"JCTOT", true, "JOB TOTALS FILE"},
        {"JCDET", true, "JOB DETAIL FILE"},
        {"JCCHG", true, "CHANGE ORDER FILE"},
        {"JCTCT", true, "TIME CARD TOTALS FILE"},
        {"JCTCD", true, "TIME CARD DETAIL FILE"},
        {"JCEQUMAS", false, "EQUIPMENT FILE"},
        {"JCPHAMAS", false, "PHASE CODE FILE"},
        {"JCCOSMAS", false, "COST CODE FILE"},
        {"JCEMPMAS", false, "EMPLOYEE FILE"},
        {"JCACTMAS", false, "A/P CROSS REF. FILE"},
        {"JCCUSMAS", false, "CUSTOMER FILE"}},
       {{"JC*.D{c}"}, {"JC*.{c}?"}},
       ""},
  };
  return modules;
}

// The match is exact and case-sensitive. The result points into the shared table, so the caller
// must not free it.
const BackupModule* find_backup_module(std::string_view code) {
  for (const BackupModule& m : backup_modules())
    if (m.code == code) return &m;
  return nullptr;
}

// A file without the generation flag gets an empty generation. With generation 3 and company 01,
// GLMST ends as GLMST3.D01 and GLBGT as GLBGT.D01.
std::string required_file_name(const RequiredFile& file, std::string_view data_path,
                               std::string_view generation, std::string_view company) {
  return records::data_file_name(data_path, file.stem, file.generation ? generation : "", company);
}

// Receivables gives six files without invoicing and nine with it; no other module has flagged
// entries. The pointers refer into the module's own list, so the module must outlive them.
std::vector<const RequiredFile*> required_files(const BackupModule& module, bool invoicing) {
  std::vector<const RequiredFile*> out;
  for (const RequiredFile& f : module.required)
    if (!f.invoicing || invoicing) out.push_back(&f);
  return out;
}

// No separator is put after the data path, so it must already end in one. Wildcards pass through
// untouched for the backup program to expand.
std::string pattern_text(const FilePattern& pattern, std::string_view data_path,
                         std::string_view generation, std::string_view company) {
  std::string out(data_path);
  std::string_view t = pattern.text;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t.substr(i, 3) == "{g}") {
      out += generation;
      // Two here and one from the loop step over the three-character mark.
      i += 2;
    } else if (t.substr(i, 3) == "{c}") {
      out += company;
      i += 2;
    } else {
      out += t[i];
    }
  }
  return out;
}

// Name only, for example GLCOMP.D01; callers put the directory or drive in front. Backup and
// restore both build it here, so a changed form would no longer match sets already made.
std::string company_copy_name(const BackupModule& module, std::string_view company) {
  return std::string(module.code) + "COMP.D" + std::string(company);
}

// For example GLPASS.D01. Restore looks for this exact name to tell whether the set carried
// passwords.
std::string password_copy_name(const BackupModule& module, std::string_view company) {
  return std::string(module.code) + "PASS.D" + std::string(company);
}

}  // namespace desk::backup
