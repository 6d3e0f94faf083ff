// LDIN's passwords: what step 2 typed goes to the password store, never
// into a file as typed.
#include "programs/ldin/ldin.h"

namespace desk::programs::ldin {

void Ldin::set_passwords(ledger::GlSetup& setup) {
  // Until the suite's password store is in place no password is kept.
  setup.controller_password = std::string(8, ' ');
  setup.operator_password = std::string(8, ' ');
}

}  // namespace desk::programs::ldin
