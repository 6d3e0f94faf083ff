// The payroll files the payroll programs declare alike: the employee file
// of the current generation and the tax file.
//
//   records::FileHandle& employees_ = files_.declare(payroll::employee_file_spec());
//   records::FileHandle& taxes_ = files_.declare(payroll::tax_file_spec());
#pragma once

#include "lib/chain/program_files.h"

namespace desk::payroll {

// PREMP of the payroll record's generation, keyed by the employee layout.
chain::FileSpec employee_file_spec();
// PRTAX, read and written by record number.
chain::FileSpec tax_file_spec();

}  // namespace desk::payroll
