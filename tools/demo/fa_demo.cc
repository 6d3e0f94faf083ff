// Demo fixed assets: a June fiscal year (last depreciation year 86), seven
// classes covering every property type, the tax tables and 28 assets over
// the fiscal years ending 06/30/86 and 06/30/87.
#include "tools/demo/fa_demo.h"

#include "lib/fixed_assets/class_file.h"
#include "lib/fixed_assets/tax_tables.h"
#include "lib/records/layouts/fa_layouts.h"
#include "lib/security/password_store.h"
#include "services/screen/dates.h"

namespace desk::demo {
namespace {

namespace fa = desk::fixed_assets;
namespace rl = desk::records;

// Writes the fixed-asset data in a fixed order: system record and installation flag, class file,
// tax file, then the assets. Helpers build whole tables or records in memory and fa_demo does the
// file work, mostly through slot 1 of the record layer. The class table is used twice, written to
// disk and then searched for the letters that begin the asset keys, so both uses must see the same
// slot order. Dates in the tables are text; one that does not parse throws DemoError and stops the
// step.
int day(const char* mdy) {
  auto d = screen::date_text_to_days(mdy);
  if (!d) throw DemoError(std::string("BAD DEMO DATE ") + mdy);
  return static_cast<int>(*d);
}

// A row's position is its slot, and the slot later gives the class letter in the asset keys: AUTO
// in slot 0 is "A", EQUIP "B", LAND in slot 6 "G". Moving a row therefore changes the keys of its
// assets.
fa::ClassTable demo_classes() {
  struct Row {
    const char* code;
    const char* description;
    const char* type;
    int accum, expense;
  } rows[] = {
      {"AUTO", "AUTOMOBILES", "A", 151000, 615000},
      {"EQUIP", "SHOP EQUIPMENT", "P", 152000, 616000},
      {"COMPUT", "COMPUTER EQUIPMENT", "P", 153000, 617000},
      {"BUILD", "COMMERCIAL BUILDINGS", "R", 154000, 618000},
      {"APTS", "EMPLOYEE APARTMENTS", "T", 155000, 619000},
      {"HOUSNG", "LOW INCOME HOUSING", "N", 156000, 619000},
      {"LAND", "LAND", "L", 0, 0},
  };
  fa::ClassTable t;
  for (size_t i = 0; i < std::size(rows); ++i) {
    fa::AssetClass& c = t[i];
    c.code = rows[i].code;
    // Brings the code to its fixed width: a shorter one is padded with blanks, a longer one would
    // be cut. The description is treated the same way.
    c.code.resize(fa::kClassCodeWidth, ' ');
    c.description = rows[i].description;
    c.description.resize(fa::kClassDescriptionWidth, ' ');
    c.type = rows[i].type;
    if (c.type == "L") continue;  // land: no G/L interface
    if (c.type == "A") {
      // The three shares add up to 100, and each has its own expense account 100 apart: 615000,
      // 615100 and 615200.
      c.percent = {50, 30, 20};  // sales, service and office use
      c.expense_account = {rows[i].expense, rows[i].expense + 100, rows[i].expense + 200};
    } else {
      // Other classes charge everything to the first account and leave the other two unused.
      c.percent = {100, 0, 0};
      c.expense_account = {rows[i].expense, 0, 0};
    }
    c.accumulated_account = rows[i].accum;
    c.loss_account = 720000;
    c.gain_account = 480000;
  }
  return t;
}

// Starts from the rates decoded out of a record of zero bytes, so a field not set below still has
// a defined value.
std::string rates_record() {
  fa::TaxRates t = fa::read_tax_rates(std::string(rl::kFaTaxRecordLength, '\0'));
  const int db[9] = {200, 175, 150, 125, 110, 100, 90, 80, 60};
  // Method codes 5 to 13 map to db[0] to db[8]: code 5 gets 200, code 7 gets 150 and code 13 gets
  // 60. The array and the loop bounds must change together.
  for (int m = 5; m <= 13; ++m) t.db_percent_of(m) = db[m - 5];
  // Used property: 100,000.00 through 1980, 125,000.00 through 1987, then 150,000.00.
  t.used_limits = {fa::UsedLimit{10000000, 81}, fa::UsedLimit{12500000, 88}, fa::UsedLimit{0, 0},
                   fa::UsedLimit{0, 0}};
  t.used_limit_final_cents = 15000000;
  t.qi_under_5 = 3333;
  t.qi_5_or_6 = 6667;
  t.qi_7_or_more = 10000;
  t.qi_acrs = 10000;
  t.qi_acrs_3 = 6000;
  t.recapture_acrs = {10000, 8000, 6000, 4000, 2000, 0, 0, 0};
  t.recapture_acrs_3 = {10000, 6600, 3300, 0, 0, 0, 0, 0};
  t.recapture_under_5 = {10000, 10000, 10000, 0, 0, 0, 0, 0};
  t.recapture_5_or_6 = {10000, 10000, 10000, 6667, 6667, 0, 0, 0};
  t.recapture_7_or_more = {10000, 10000, 10000, 6667, 6667, 3333, 3333, 0};
  // The buffer gets its full length before place_tax_rates writes the fields into it.
  std::string rec(rl::kFaTaxRecordLength, '\0');
  fa::place_tax_rates(t, &rec);
  return rec;
}

// Fills two dated rows, the earlier first, and clears the remaining ones explicitly.
std::string limits_record() {
  fa::AutoLimits a = fa::read_auto_limits(std::string(rl::kFaTaxRecordLength, '\0'));
  a.rows[0] = {day("06/19/84"), 400000, 600000, 100000};
  a.rows[1] = {day("04/03/85"), 320000, 480000, 67500};
  for (size_t i = 2; i < a.rows.size(); ++i) a.rows[i] = fa::AutoLimitRow{};
  std::string rec(rl::kFaTaxRecordLength, '\0');
  fa::place_auto_limits(a, &rec);
  return rec;
}

// One row of the asset table below. Amounts are whole dollars here and become cents in
// asset_record. Life is in whole years for the older assets, so 3 means three years, while 2750
// means 27.5 years.
struct DemoAsset {
  const char* code;
  const char* class_code;
  const char* description;
  const char* acquired;
  char new_or_used;
  const char* disposed;  // "" when still in use
  int rate, tefra;
  int cost, expensed;  // dollars
  int method, life;    // life in hundredths of a year after 07/31/86
};

// Several rows sit on boundaries. E00008 and E00009 were acquired on the same day, but one was
// disposed of exactly two years later and the other a day short of that. E00011 and E00012 fall on
// the last day of one fiscal year and the first of the next. X00001 names a class that
// demo_classes does not define, to take the path for an unknown class.
const DemoAsset kAssets[] = {
    {"A00001", "AUTO", "SALES CAR - SEDAN", "08/15/85", 'N', "", 10, 1, 18000, 0, 3, 3},
    {"A00002", "AUTO", "SERVICE VAN", "03/10/86", 'N', "", 6, 1, 14000, 0, 3, 3},
    {"A00003", "AUTO", "EXECUTIVE CAR", "09/20/86", 'U', "", 6, 0, 22000, 0, 3, 500},
    {"A00004", "AUTO", "SALES CAR - COUPE", "05/01/84", 'N', "04/30/87", 6, 1, 12000, 0, 3, 3},
    {"E00001", "EQUIP", "LATHE", "07/01/85", 'N', "", 10, 1, 25000, 0, 3, 5},
    {"E00002", "EQUIP", "DRILL PRESS", "11/05/85", 'U', "", 10, 0, 8000, 0, 5, 7},
    {"E00003", "EQUIP", "FORKLIFT", "02/14/86", 'N', "", 10, 2, 16000, 0, 3, 5},
    {"E00004", "EQUIP", "AIR COMPRESSOR", "05/30/86", 'N', "", 10, 3, 6500, 0, 4, 5},
    {"E00005", "EQUIP", "WELDING RIG", "10/10/86", 'N', "", 10, 1, 12000, 2000, 3, 700},
    {"E00006", "EQUIP", "PAINT BOOTH", "01/22/87", 'U', "", 10, 1, 9500, 0, 3, 700},
    {"E00007", "EQUIP", "GENERATOR", "04/18/83", 'N', "03/14/86", 10, 0, 7000, 0, 3, 5},
    {"E00008", "EQUIP", "CONVEYOR", "03/15/84", 'N', "03/15/86", 10, 0, 11000, 0, 3, 5},
    {"E00009", "EQUIP", "HOIST", "03/15/84", 'N', "03/14/86", 10, 1, 5000, 0, 3, 5},
    {"E00010", "EQUIP", "SHOP TOOLS", "01/10/86", 'N', "", 0, 0, 3000, 0, 3, 5},
    {"E00011", "EQUIP", "PACKAGING MACHINE", "06/30/86", 'U', "", 10, 1, 7400, 0, 3, 5},
    {"E00012", "EQUIP", "BAND SAW", "07/01/86", 'N', "", 10, 1, 4200, 0, 3, 5},
    {"C00001", "COMPUT", "FILE SERVER", "09/03/85", 'N', "", 10, 1, 12000, 0, 3, 5},
    {"C00002", "COMPUT", "TERMINALS (6)", "12/01/85", 'N', "", 6, 1, 5400, 0, 3, 3},
    {"C00003", "COMPUT", "LASER PRINTER", "08/20/86", 'U', "", 6, 0, 3200, 0, 3, 300},
    {"C00004", "COMPUT", "MICROCOMPUTER", "06/10/82", 'N', "11/30/86", 10, 0, 4500, 0, 1, 4},
    {"C00005", "COMPUT", "PLOTTER", "02/02/85", 'N', "01/15/87", 6, 0, 2800, 0, 3, 3},
    {"B00001", "BUILD", "WAREHOUSE ROOF REHAB", "10/01/85", 'N', "", 15, 2, 40000, 0, 3, 19},
    {"B00002", "BUILD", "OFFICE BUILDING ANNEX", "01/05/84", 'N', "05/20/86", 10, 0, 150000, 0, 4, 18},
    {"B00003", "BUILD", "LOADING DOCK", "03/03/87", 'N', "", 10, 1, 18000, 0, 3, 3150},
    {"T00001", "APTS", "EMPLOYEE APARTMENTS", "04/12/86", 'N', "", 10, 1, 60000, 0, 3, 19},
    {"T00002", "APTS", "APARTMENT REMODEL", "11/11/86", 'N', "", 10, 1, 24000, 0, 3, 2750},
    {"H00001", "HOUSNG", "LOW INCOME UNITS", "05/05/86", 'N', "", 10, 1, 45000, 0, 3, 15},
    {"L00001", "LAND", "PARKING LOT LAND", "07/15/85", 'N', "", 0, 0, 30000, 0, 1, 0},
    {"X00001", "TRUCKS", "DELIVERY TRUCK", "12/12/85", 'N', "", 10, 1, 21000, 0, 3, 5},
};

// The tax book's group letter: ACRS personal property by recovery period,
// real property "L" (the schedules regroup it by type and life), other
// methods the class letter.
char tax_letter(const DemoAsset& a, const fa::ClassTable& classes, char class_letter) {
  // Other methods keep the class letter whatever their life: E00002, with method 5, stays under
  // "B".
  if (a.method != 3 && a.method != 4) return class_letter;
  // A class that is not in the table counts as personal property, so X00001 with a life of 5 gets
  // "J".
  int slot = fa::find_class(classes, a.class_code);
  char type = slot >= 0 ? classes[static_cast<size_t>(slot)].type[0] : fa::kPersonal;
  if (type != fa::kPersonal && type != fa::kLuxuryAutomobile) return 'L';
  // Reduces both ways of writing a life to whole years: 700 becomes 7 and gives "G", while 5 stays
  // 5 and gives "J".
  int years = a.life >= 100 ? a.life / 100 : a.life;
  switch (years) {
    case 3: return 'I';
    case 5: return 'J';
    case 7: return 'G';
    case 10: return 'K';
    case 20: return 'H';
    default: return 'L';
  }
}

// Fills the general fields once, then the same set of fields for the tax, financial and optional
// books by putting the book's prefix before each field name.
std::string asset_record(const DemoAsset& a) {
  const rl::Layout& l = rl::asset_layout();
  std::string r = rl::new_record(l);
  rl::set_text(r, l, "asset_code", a.code);
  rl::set_text(r, l, "class_code", a.class_code);
  rl::set_text(r, l, "description", a.description);
  rl::set_date(r, l, "acquisition_date", day(a.acquired));
  rl::set_text(r, l, "new_or_used", std::string(1, a.new_or_used));
  // An asset still in use has an empty disposal text, which is stored as day 0 and not passed to
  // day(), where it could throw.
  rl::set_date(r, l, "disposal_date", *a.disposed ? day(a.disposed) : 0);
  for (const char* book : {"tax", "fin", "opt"}) {
    std::string b = std::string(book) + "_";
    rl::set_int(r, l, b + "itc_rate", a.rate);
    rl::set_byte(r, l, b + "tefra_code", a.tefra);
    rl::set_packed(r, l, b + "expensed", a.expensed * 100.0);
    rl::set_packed(r, l, b + "cost", a.cost * 100.0);
    // The basis adjustment of TEFRA code 1: half the credit.
    double adjustment = a.tefra == 1 ? a.cost * a.rate / 2.0 : 0;
    // Cost in dollars times a rate in percent is already in cents, so no factor of 100 is needed.
    // A00001: 18000 * 10 / 2 is 90000 cents, or 900.00, half of a credit of 1,800.00.
    rl::set_packed(r, l, b + "tefra_adjustment", adjustment);
    bool financial = std::string(book) == "fin";
    // The financial book uses method 1 for each asset; the tax and optional books take the method
    // from the table, which is also the one tax_letter tests.
    rl::set_byte(r, l, b + "method", financial ? 1 : a.method);
    rl::set_int(r, l, b + "life", a.life);
    rl::set_text(r, l, b + "flag_10", "N");
  }
  return r;
}

// Adds one more key for the record just added, so it must follow add_record while slot 1 is still
// open. The caller supplies the key text because its leading letter comes from the class table and
// not from the record's own fields. The full flag is cleared first so that it speaks for this key
// alone.
void add_asset_key(DemoContext& demo, int index, const std::string& key) {
  demo.ctx.index_numbers[1] = static_cast<int16_t>(index);
  demo.layer.key_length = static_cast<int>(key.size());
  demo.ctx.key_texts[1] = key;
  demo.ctx.file_full[1] = 0;
  demo.layer.add_key();
  if (demo.ctx.file_full[1] != 0) throw DemoError("FILE FULL: " + demo.ctx.file_names[1]);
}

}  // namespace

void fa_demo(DemoContext& demo) {
  const std::string cc = demo.company();
  const std::string dir = "C:\\FA\\";
  // The directory must be there before the class, tax and asset files are created in it.
  if (!demo.env.make_directory(demo.data_root + "/FA").ok()) throw DemoError("CANNOT MAKE C:\\FA");

  // The system record, with the controller password kept in the store.
  security::PasswordStore store(demo.env, demo.data_root);
  std::string marker = store.set({cc, "FA", security::PasswordRole::kController}, kDemoFaControllerPassword);
  store.set({cc, "FA", security::PasswordRole::kOperator}, "");
  const rl::Layout& s = rl::fa_system_layout();
  std::string rec = rl::blank_record(s);
  rl::set_text(rec, s, "data_path", dir);
  rl::set_text(rec, s, "controller_password", marker);
  struct { const char* field; const char* value; } fields[] = {
      {"force_control_report", "N"}, {"allow_changes", "Y"}, {"fiscal_year_last_month", "006"},
      {"tax_financial_same", "N"}, {"section_179_financial", "N"}, {"use_optional_tax", "Y"},
      {"depreciation_convention", " 2"}, {"department_in_gl", "N"}, {"first_business_month", "007"},
      {"first_accounting_year", " 84"}, {"last_depreciation_year", " 86"}, {"report_to_gl", "Y"},
      {"incorporated", "Y"},
  };
  // The values are stored exactly as written, so the leading blanks and zeros in " 86" and "006"
  // are part of the text.
  for (const auto& f : fields) rl::set_text(rec, s, f.field, f.value);
  // Nothing transferred to the ledger yet this year: the end of the last one.
  rl::set_text(rec, s, "gl_transfer_ending_date", " " + std::to_string(day("06/30/86")));
  // Needs the company header in place, and leaves the company file closed again with the module's
  // flag set.
  demo.add_setup_record(s, rec, "fa_installed");

  // The class file.
  fa::ClassTable classes = demo_classes();
  // This file is written straight to a host path and not through the record service, hence the
  // data root and forward slashes here and the DOS name in the log.
  if (!fa::write_class_file(demo.env, demo.data_root + "/FA/FACLS.D" + cc, classes).ok())
    throw DemoError("CANNOT WRITE FACLS.D" + cc);
  demo.log << "created " << dir << "FACLS.D" << cc << '\n';

  // The tax tables, records 1-4 (2 and 3 are kept for other programs).
  demo.create_direct_file(dir + "FATAX.D" + cc);
  fa::TaxFile tax(demo.service);
  if (!tax.open(dir + "FATAX.D" + cc)) throw DemoError("CANNOT OPEN FATAX.D" + cc);
  const std::string blank(rl::kFaTaxRecordLength, ' ');
  const std::string records[4] = {rates_record(), blank, blank, limits_record()};
  // File records count from 1 and the array from 0. The status is checked after each write,
  // because the next one could replace it.
  for (int n = 1; n <= 4; ++n) {
    tax.write(n, records[n - 1]);
    if (tax.status != 0) throw DemoError("CANNOT WRITE FATAX.D" + cc);
  }
  tax.close();

  // The assets, under index 1 (code), 2 (class letter + code, financial and
  // optional tax) and 3 (group letter + code, tax).
  const std::string asset_file = dir + "FAAST.D" + cc;
  demo.create_keyed_file(asset_file, "ASSET FILE FOR " + cc, kDemoAssetFileBlocks);
  demo.open_keyed(asset_file, "ASSET FILE FOR " + cc, rl::kAssetRecordLength);
  for (const DemoAsset& a : kAssets) {
    demo.add_record(rl::asset_layout(), asset_record(a));
    // An unknown class takes the letter of the last slot in the table, so its assets still get a
    // key under index 2.
    int slot = fa::find_class(classes, a.class_code);
    char class_letter = static_cast<char>('A' + (slot >= 0 ? slot : fa::kClassSlots - 1));
    std::string code(a.code);
    // A00001 is filed as "AA00001" here, and as "IA00001" under index 3, since it is three-year
    // property in the tax book.
    add_asset_key(demo, 2, class_letter + code);
    add_asset_key(demo, 3, tax_letter(a, classes, class_letter) + code);
  }
  // The last add_asset_key left index 3 selected; go back to the code index before closing.
  demo.ctx.index_numbers[1] = 1;
  demo.close_files();
}

}  // namespace desk::demo
